// Writing the project files back. One write runs at a time: changes that arrive during a run
// ask for one more run, which takes the state as it is when it starts, so the files on disk
// always end at the latest state. A file that could not be read when the project opened is
// never auto-written in this page life (a forced save still writes what it writes).
import type { ProjectApi } from '../../api/projects';
import type { PageRecord } from './activePage';
import { buildDescriptor } from './descriptor';
import { ProjectFile, type ProjectFileName } from './projectFiles';
import type { SaveOutcome } from './saveOutcome';

export interface ProjectState {
  folder: string | undefined;
  name: string | undefined;
  pages: PageRecord[];
  activePageId: string;
  startupPageId: string;
  wireData: Record<string, unknown>;
  historyModels: unknown[];
  reportModels: unknown[];
}

export interface AutoWriteConditions {
  hasFolder: boolean;
  isLoading: boolean;
  pageCount: number;
  isPopoutOrViewer: boolean;
  desktopRoad: boolean;
}

export function autoWriteAllowed(c: AutoWriteConditions): boolean {
  return c.hasFolder && !c.isLoading && c.pageCount > 0 && !c.isPopoutOrViewer && c.desktopRoad;
}

// The page list and the start page can only be written whole: when either could not be read,
// nothing is auto-written.
const kStopsAll: ReadonlySet<string> = new Set([ProjectFile.pages, ProjectFile.state]);

export class ProjectWriter {
  private tail: Promise<unknown> = Promise.resolve();
  private autoQueued = false;
  private readonly skipped = new Set<ProjectFileName>();
  private stopped = false;

  constructor(
    private readonly api: ProjectApi,
    private readonly now: () => Date = () => new Date(),
  ) {}

  // Files left as they are on disk for the rest of this page life.
  keepUnwritten(files: readonly ProjectFileName[]): void {
    for (const file of files) {
      this.skipped.add(file);
      if (kStopsAll.has(file)) this.stopped = true;
    }
  }

  get autoWritesStopped(): boolean {
    return this.stopped;
  }

  // `state` is asked when the run starts; null means the conditions do not hold then.
  requestAutoWrite(state: () => ProjectState | null): void {
    if (this.autoQueued) return;
    this.autoQueued = true;
    this.enqueue(async () => {
      this.autoQueued = false;
      const current = state();
      if (current && current.folder && !this.stopped) await this.autoWrite(current, current.folder);
    });
  }

  forceSave(state: () => ProjectState): Promise<SaveOutcome> {
    return this.enqueue(async () => {
      const current = state();
      if (!current.folder) return { saved: false, reason: 'no-folder' } as const;
      try {
        const descriptor = buildDescriptor(current.name, current.pages, current.activePageId, current.startupPageId, this.now());
        await this.api.writeFile(current.folder, `${current.name || 'Untitled'}.proj`, descriptor);
        await this.api.writeFile(current.folder, ProjectFile.pages, JSON.stringify(current.pages));
        return { saved: true } as const;
      } catch (error) {
        return { saved: false, reason: 'error', message: error instanceof Error ? error.message : String(error) } as const;
      }
    });
  }

  // Ctrl+S: the page list alone, to "pages.spg".
  savePages(state: () => ProjectState): Promise<SaveOutcome> {
    return this.enqueue(async () => {
      const current = state();
      if (!current.folder) return { saved: false, reason: 'no-folder' } as const;
      try {
        await this.api.writeFile(current.folder, ProjectFile.pages, JSON.stringify(current.pages));
        return { saved: true } as const;
      } catch (error) {
        return { saved: false, reason: 'error', message: error instanceof Error ? error.message : String(error) } as const;
      }
    });
  }

  // Settles once every queued write has run.
  idle(): Promise<void> {
    return this.tail.then(() => undefined);
  }

  private enqueue<T>(job: () => Promise<T>): Promise<T> {
    const run = this.tail.then(job, job);
    this.tail = run.catch(() => undefined);
    return run;
  }

  private async autoWrite(s: ProjectState, folder: string): Promise<void> {
    const write = (file: ProjectFileName, text: string) =>
      this.skipped.has(file) ? Promise.resolve() : this.api.writeFile(folder, file, text);
    try {
      await write(ProjectFile.pages, JSON.stringify(s.pages));
      await write(ProjectFile.state, JSON.stringify({ activePageId: s.activePageId, startupPageId: s.startupPageId }));
      await write(ProjectFile.wire, JSON.stringify(s.wireData));
      await write(ProjectFile.history, JSON.stringify(s.historyModels));
      await write(ProjectFile.report, JSON.stringify(s.reportModels));
    } catch {
      return;
    }
    try {
      const tags = await this.api.getTags();
      await write(ProjectFile.tags, JSON.stringify(tags, null, 2));
    } catch {
      return;
    }
    try {
      await this.api.postConfigs({ historyModels: s.historyModels });
    } catch {
      // the file below still follows the database
    }
    try {
      const configs = await this.api.getConfigs();
      await write(ProjectFile.config, JSON.stringify(configs?.data ?? {}, null, 2));
    } catch {
      // silent
    }
  }
}
