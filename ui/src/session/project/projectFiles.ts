// Reading a project's files when it becomes current. A file that could not be read is reported,
// so that the writer never replaces it with the empty value it was left at.
import type { ProjectApi } from '../../api/projects';
import { HttpError, isSuccess } from '../../platform/http';
import type { PageRecord } from './activePage';

export const ProjectFile = {
  pages: 'pages.spg',
  state: 'state.sst',
  wire: 'wiresheet.sws',
  history: 'history.shs',
  report: 'report.srp',
  tags: 'tags.stg',
  config: 'config.scf',
  alarms: 'alarms.alrm',
} as const;

export type ProjectFileName = (typeof ProjectFile)[keyof typeof ProjectFile];

// The desktop road reads and writes the folder through the shell; the browser road only reads,
// through the served project files.
export type Road = 'desktop' | 'browser';

export function roadOf(isDesktop: boolean, folder: string | undefined): Road {
  return isDesktop && !!folder ? 'desktop' : 'browser';
}

export interface LoadedFiles {
  pages?: PageRecord[];
  savedActivePageId?: string;
  startupPageId?: string;
  wireData?: Record<string, unknown>;
  historyModels?: unknown[];
  reportModels?: unknown[];
  // Files that failed to read or parse, then the files never reached because reading ended.
  unreadable: ProjectFileName[];
  unread: ProjectFileName[];
}

const kReadOrder = [ProjectFile.pages, ProjectFile.state, ProjectFile.wire, ProjectFile.history, ProjectFile.report] as const;
// A parse error of these ends the reading; of the others it only skips the file.
const kEndsReading: ReadonlySet<string> = new Set([ProjectFile.pages, ProjectFile.state]);

class Unreadable extends Error {}

const isObject = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

// The parsed value of each file, or Unreadable when it is not of its file's shape.
function parseFile(file: string, text: string): unknown {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw new Unreadable(file);
  }
  const fits = file === ProjectFile.state || file === ProjectFile.wire ? isObject(value) : Array.isArray(value);
  if (!fits) throw new Unreadable(file);
  return value;
}

export async function readProjectFiles(api: ProjectApi, road: Road, folder: string | undefined): Promise<LoadedFiles> {
  const out: LoadedFiles = { unreadable: [], unread: [] };
  const read = (file: string) => (road === 'desktop' ? api.readFile(folder!, file) : api.readServedFile(file));
  for (let i = 0; i < kReadOrder.length; i++) {
    const file = kReadOrder[i]!;
    let value: unknown = undefined;
    try {
      const text = await read(file);
      if (text !== null && text !== undefined && text !== '') value = parseFile(file, text);
    } catch (error) {
      // A refused session read nothing: the files are not known to be unreadable.
      if (error instanceof HttpError && error.httpStatus === 401) {
        out.unread = kReadOrder.slice(i);
        return out;
      }
      out.unreadable.push(file);
      if (!(error instanceof Unreadable) || kEndsReading.has(file)) {
        out.unread = kReadOrder.slice(i + 1);
        return out;
      }
    }
    if (value !== undefined) assign(out, file, value);
    if (file === ProjectFile.history && road === 'desktop' && !out.historyModels?.length) await historyFromConfigs(api, out);
  }
  return out;
}

function assign(out: LoadedFiles, file: string, value: unknown): void {
  if (file === ProjectFile.pages) out.pages = value as PageRecord[];
  else if (file === ProjectFile.state) {
    const state = value as Record<string, unknown>;
    if (typeof state.activePageId === 'string') out.savedActivePageId = state.activePageId;
    if (typeof state.startupPageId === 'string' && state.startupPageId !== '') out.startupPageId = state.startupPageId;
  } else if (file === ProjectFile.wire) out.wireData = value as Record<string, unknown>;
  else if (file === ProjectFile.history) out.historyModels = value as unknown[];
  else out.reportModels = value as unknown[];
}

async function historyFromConfigs(api: ProjectApi, out: LoadedFiles): Promise<void> {
  try {
    const reply = await api.getConfigs();
    const models = isSuccess(reply) && isObject(reply.data) ? reply.data.historyModels : undefined;
    if (Array.isArray(models) && models.length > 0) out.historyModels = models;
  } catch {
    // no models then
  }
}

// The project's settings become those of the open database (desktop road, main window only).
export async function postProjectSettings(api: ProjectApi, folder: string): Promise<void> {
  try {
    const text = await api.readFile(folder, ProjectFile.config);
    if (!text) return;
    await api.postConfigs(JSON.parse(text));
  } catch {
    // the database keeps its settings
  }
}

// Alarm rules: the desktop road reads the folder, a browser the served file (for its display
// only); anything unreadable gives no rules.
export async function readAlarmRules(api: ProjectApi, road: Road, folder: string | undefined): Promise<unknown[]> {
  if (road === 'desktop' && !folder) return [];
  try {
    const text = road === 'desktop' ? await api.readFile(folder!, ProjectFile.alarms) : await api.readServedFile(ProjectFile.alarms);
    const value = text ? (JSON.parse(text) as unknown) : [];
    return Array.isArray(value) ? value : [];
  } catch {
    return [];
  }
}
