// Opening a project in a window: recent list, the files, the first page, the project settings.
import type { ProjectApi } from '../../api/projects';
import { chooseActivePage, emptyPage, renameOldOverview } from './activePage';
import { breakParentCycles, startPageFirst } from './pageOrder';
import { postProjectSettings, readAlarmRules, readProjectFiles, roadOf, type ProjectFileName, type Road } from './projectFiles';
import type { ProjectContentState } from './projectStore';
import { parseRecent, pushRecent, kRecentProjectsKey } from './recentProjects';

export interface OpenedProject {
  id?: string;
  name?: string;
  nameKey?: string;
  path?: string;
  overrideActivePageId?: string;
}

export interface LoadContext {
  api: ProjectApi;
  isDesktop: boolean;
  isPopoutOrViewer: boolean;
  windowPageId: string | null;
  now: () => number;
  readLocal: (key: string) => string | null;
  writeLocal: (key: string, value: string) => void;
  // False once another project became current; the load then changes nothing more.
  stillCurrent: () => boolean;
}

export interface LoadOutcome {
  content: Partial<ProjectContentState>;
  // Files left as they are on disk: what failed to read, and what was not reached.
  unwritable: ProjectFileName[];
  // Worth a warning in the window that opens the project (not in a pop-out or viewer, which only
  // show a page): the desktop road would otherwise write them back, a browser shows less.
  unreadable: ProjectFileName[];
  road: Road;
}

export async function loadProject(project: OpenedProject, c: LoadContext): Promise<LoadOutcome | null> {
  c.writeLocal(kRecentProjectsKey, JSON.stringify(pushRecent(parseRecent(c.readLocal(kRecentProjectsKey)), project, c.now())));
  const folder = project.path || undefined;
  const road = roadOf(c.isDesktop, folder);
  const files = await readProjectFiles(c.api, road, folder);
  const alarmRules = await readAlarmRules(c.api, road, folder);
  if (!c.stillCurrent()) return null;
  const pages = startPageFirst(
    breakParentCycles(renameOldOverview(files.pages && files.pages.length > 0 ? files.pages : [emptyPage()])),
    files.startupPageId ?? '',
  );
  const activePageId =
    chooseActivePage(pages, {
      windowPageId: c.isPopoutOrViewer ? c.windowPageId : null,
      overrideActivePageId: project.overrideActivePageId,
      // The start page opens the project; without one, the page shown last.
      savedActivePageId: files.startupPageId ?? files.savedActivePageId,
    }) ?? 'main';
  if (road === 'desktop' && !c.isPopoutOrViewer) await postProjectSettings(c.api, folder!);
  return {
    content: {
      pages,
      activePageId,
      startupPageId: files.startupPageId ?? '',
      wireData: files.wireData ?? {},
      historyModels: files.historyModels ?? [],
      reportModels: files.reportModels ?? [],
      alarmRules,
      isProjectLoading: false,
    },
    unwritable: [...files.unreadable, ...files.unread],
    unreadable: c.isPopoutOrViewer ? [] : files.unreadable,
    road,
  };
}
