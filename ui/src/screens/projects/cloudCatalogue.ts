// The cloud project catalogue: an outside service whose address is an installation setting.
// Listing with a 5 s abort (sample entries, marked as such, when it cannot be reached), and the
// synchronisation of an entry into a local project. Network, clock and folders come in.
import type { ProjectListItem } from '../../session/project/projectList';
import { insertItem, kProjectsKey } from '../../session/project/projectList';
import { useProjectListStore } from '../../session/project/projectListStore';

export interface CloudEntry {
  id: string;
  name: string;
  path: string;
  version: string;
  sample?: boolean;
}

export const kCatalogueTimeoutMs = 5000;
export const kSyncWaitMs = 1500;
export const kSyncStepMs = 150;
// Where new project folders go when no known project shows one (the shell makes the real one).
export const kDefaultProjectsRoot = 'Documents/Tavrix/projects/';

export function sampleEntries(base: string): CloudEntry[] {
  const at = (path: string) => `${base.replace(/\/+$/, '')}${path}`;
  return [
    { id: 'cloud-proj-factory', name: '클라우드_공장모니터링', version: '1.2.204', path: at('/projects/factory_monitor'), sample: true },
    { id: 'cloud-proj-building', name: '클라우드_스마트빌딩', version: '1.2.179', path: at('/projects/smart_building'), sample: true },
    { id: 'cloud-proj-bems', name: '클라우드_BEMS대시보드', version: '1.2.204', path: at('/projects/bems_dashboard'), sample: true },
  ];
}

export type CatalogueResult =
  | { kind: 'unconfigured' }
  | { kind: 'offline' }
  | { kind: 'listed'; entries: CloudEntry[] }
  | { kind: 'failed'; reason: string; entries: CloudEntry[] };

export interface CatalogueDeps {
  base: string | undefined;
  online: boolean;
  fetch: (url: string, init: RequestInit) => Promise<Response>;
  setTimer: (run: () => void, ms: number) => unknown;
  clearTimer: (handle: unknown) => void;
}

const text = (value: unknown) => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '');

export async function loadCatalogue(d: CatalogueDeps): Promise<CatalogueResult> {
  if (!d.online) return { kind: 'offline' };
  if (!d.base) return { kind: 'unconfigured' };
  const abort = new AbortController();
  const timer = d.setTimer(() => abort.abort(), kCatalogueTimeoutMs);
  try {
    const reply = await d.fetch(`${d.base.replace(/\/+$/, '')}/api/projects`, { signal: abort.signal });
    if (!reply.ok) throw new Error(`HTTP error! status: ${reply.status}`);
    const list = (await reply.json()) as unknown;
    if (!Array.isArray(list)) throw new Error('Invalid response format');
    // Outside records go in as text only.
    const entries = list
      .filter((e): e is Record<string, unknown> => !!e && typeof e === 'object')
      .map((e) => ({ id: text(e.id), name: text(e.name), path: text(e.path), version: text(e.version) }))
      .filter((e) => e.id.length > 0 && e.name.length > 0);
    return { kind: 'listed', entries };
  } catch (error) {
    return { kind: 'failed', reason: error instanceof Error ? error.message : String(error), entries: sampleEntries(d.base) };
  } finally {
    d.clearTimer(timer);
  }
}

// The parent folder (with its separator) of the first known project with a folder path, else
// the projects root; then the entry's name.
export function localPathFor(list: readonly ProjectListItem[], name: string, projectsRoot = kDefaultProjectsRoot): string {
  const withFolder = list.find((p) => typeof p.path === 'string' && /[\\/]/.test(p.path));
  if (withFolder?.path) {
    const path = withFolder.path.replace(/[\\/]+$/, '');
    const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    return path.slice(0, cut + 1) + name;
  }
  const root = /[\\/]$/.test(projectsRoot) ? projectsRoot : `${projectsRoot}/`;
  return root + name;
}

export interface SyncDeps {
  base: string;
  isDesktop: boolean;
  now: () => number;
  wait: (ms: number) => Promise<void>;
  post: (url: string, body: unknown) => Promise<Response>;
  createFolder: (name: string) => Promise<{ success?: boolean; path?: string } | undefined>;
  list: () => readonly ProjectListItem[];
  save: (list: ProjectListItem[]) => void;
}

// The project the entry became; null when the catalogue refused or could not be reached, in
// which case nothing is created.
export async function syncCloudEntry(d: SyncDeps, entry: CloudEntry): Promise<ProjectListItem | null> {
  try {
    const reply = await d.post(`${d.base.replace(/\/+$/, '')}/api/projects/${encodeURIComponent(entry.id)}/sync`, {
      name: entry.name,
      version: entry.version,
    });
    if (!reply.ok) return null;
  } catch {
    return null;
  }
  await d.wait(kSyncWaitMs);
  let path = localPathFor(d.list(), entry.name);
  if (d.isDesktop) {
    try {
      const created = await d.createFolder(entry.name);
      if (created?.success && created.path) path = created.path;
    } catch {
      // the computed path stays
    }
  }
  const list = d.list();
  const known = list.find((p) => p.path === path || p.name === entry.name);
  if (known) return known;
  const item: ProjectListItem = { id: `local-cloud-${entry.id}-${d.now()}`, name: entry.name, path, version: entry.version, createdAt: d.now() };
  d.save(insertItem(list, item));
  return item;
}

// The list as the project manager keeps it.
export function saveProjectList(writeLocal: (key: string, value: string) => void, list: ProjectListItem[]): void {
  writeLocal(kProjectsKey, JSON.stringify(list));
  useProjectListStore.setState({ projects: list });
}
