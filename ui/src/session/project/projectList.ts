// The list of known projects kept in local storage, merged with the folders the back end finds.
import type { ProjectFolderEntry } from '../../api/projects';

export interface ProjectListItem {
  id: string;
  name: string;
  nameKey?: string;
  path?: string;
  createdAt?: number;
  version?: string;
  description?: string;
  [field: string]: unknown;
}

export const kProjectsKey = 'scada_projects';
export const kLastProjectKey = 'scada_last_project';
export const kSelectedProjectKey = 'scada_selected_project';

const createdAt = (item: ProjectListItem) => (typeof item.createdAt === 'number' ? item.createdAt : 0);

export function sortNewestFirst(list: readonly ProjectListItem[]): ProjectListItem[] {
  return [...list].sort((a, b) => createdAt(b) - createdAt(a));
}

// Anything unreadable gives an empty list; one item per name (trimmed, without case), the newer.
export function parseProjectList(text: string | null): ProjectListItem[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const byName = new Map<string, ProjectListItem>();
  for (const value of parsed) {
    if (!value || typeof value !== 'object' || Array.isArray(value)) continue;
    const item = value as ProjectListItem;
    if (typeof item.name !== 'string' || item.name.trim() === '') continue;
    const key = item.name.trim().toLowerCase();
    const kept = byName.get(key);
    if (!kept || createdAt(item) > createdAt(kept)) byName.set(key, item);
  }
  return sortNewestFirst([...byName.values()]);
}

// Versions below 1.2 cannot be opened by this front end; an item without version can.
export function isIncompatible(version: string | undefined): boolean {
  if (typeof version !== 'string' || version === '') return false;
  const [major, minor] = version.split('.').map((part) => Number.parseInt(part, 10));
  if (major === undefined || Number.isNaN(major)) return false;
  if (major < 1) return true;
  return major === 1 && minor !== undefined && !Number.isNaN(minor) && minor < 2;
}

export function displayName(item: ProjectListItem, t: (key: string) => string): string {
  return item.nameKey ? t(item.nameKey) : item.name;
}

const nameKeyOf = (text: string) => text.replace(/\s+/g, '').toLowerCase();

export interface MergeResult {
  list: ProjectListItem[];
  changed: boolean;
}

// The back end's folders merged in; `changed` says whether the stored list must be rewritten.
export function mergeFolders(
  list: readonly ProjectListItem[],
  folders: readonly ProjectFolderEntry[],
  appVersion: string,
  t: (key: string) => string,
): MergeResult {
  const items = list.map((item) => ({ ...item }));
  let changed = false;
  for (const entry of folders) {
    const found =
      items.find((item) => item.path && entry.path && item.path === entry.path) ??
      items.find((item) => !item.nameKey && item.name === entry.name) ??
      items.find((item) => item.id === entry.id);
    if (found) {
      if (found.name !== entry.name && !found.nameKey) {
        found.name = entry.name;
        changed = true;
      }
      if (!found.createdAt && entry.createdAt) {
        found.createdAt = entry.createdAt;
        changed = true;
      }
      if (!found.version) {
        found.version = appVersion;
        changed = true;
      }
    } else {
      items.push({ ...entry, version: appVersion });
      changed = true;
    }
  }
  const paths = new Set<string>();
  const names = new Set<string>();
  const kept: ProjectListItem[] = [];
  for (const item of sortNewestFirst(items)) {
    const name = nameKeyOf(displayName(item, t));
    if ((item.path && paths.has(item.path)) || (name !== '' && names.has(name))) {
      changed = true;
      continue;
    }
    if (item.path) paths.add(item.path);
    if (name !== '') names.add(name);
    kept.push(item);
  }
  return { list: kept, changed };
}

export function nameTaken(list: readonly ProjectListItem[], name: string): boolean {
  const wanted = name.trim().toLowerCase();
  return wanted !== '' && list.some((item) => item.name.trim().toLowerCase() === wanted);
}

export function newItem(name: string, now: number, path?: string): ProjectListItem {
  const item: ProjectListItem = { id: 'p' + now, name: name.trim(), createdAt: now };
  if (path) item.path = path;
  return item;
}

export function insertItem(list: readonly ProjectListItem[], item: ProjectListItem): ProjectListItem[] {
  return sortNewestFirst([...list, item]);
}

export function lastPathComponent(path: string): string {
  const parts = path.split(/[\\/]/).filter((part) => part !== '');
  return parts[parts.length - 1] ?? path;
}

// A folder chosen by browsing: its item when known, else a new one named after the folder.
export function addBrowsedFolder(list: readonly ProjectListItem[], path: string, now: number) {
  const known = list.find((item) => item.path === path);
  if (known) return { list: [...list], selectedId: known.id };
  const item = newItem(lastPathComponent(path), now, path);
  return { list: insertItem(list, item), selectedId: item.id };
}

// Removing the selected item selects the first (newest) remaining one that may be selected,
// or none.
export function removeItem(list: readonly ProjectListItem[], id: string, selectedId: string | null) {
  const rest = list.filter((item) => item.id !== id);
  const selection = selectedId === id ? (rest.find((item) => !isIncompatible(item.version))?.id ?? null) : selectedId;
  return { list: rest, selectedId: selection };
}

// A rename without a folder changes the stored name only; a translated name gives way to it.
export function renameItem(list: readonly ProjectListItem[], id: string, name: string): ProjectListItem[] {
  return list.map((item) => {
    if (item.id !== id) return item;
    const { nameKey: _dropped, ...rest } = item;
    return { ...rest, name: name.trim() };
  });
}
