// The known projects and the selection, persisted in local storage, with the project manager's
// actions. The shell, HTTP, clock and dictionary come in with each call.
import { create } from 'zustand';

import type { ProjectApi } from '../../api/projects';
import {
  addBrowsedFolder,
  insertItem,
  kLastProjectKey,
  kProjectsKey,
  mergeFolders,
  newItem,
  parseProjectList,
  removeItem,
  renameItem,
  type ProjectListItem,
} from './projectList';

export interface ListEnv {
  api: ProjectApi;
  isDesktop: boolean;
  now: () => number;
  t: (key: string) => string;
  appVersion: string;
  readLocal: (key: string) => string | null;
  writeLocal: (key: string, value: string) => void;
}

export type RenameOutcome = { ok: true } | { ok: false; message: string | null };

interface ListState {
  projects: ProjectListItem[];
  selectedId: string | null;
}

export const useProjectListStore = create<ListState>()(() => ({ projects: [], selectedId: null }));

const get = () => useProjectListStore.getState();

function store(env: ListEnv, projects: ProjectListItem[]): void {
  env.writeLocal(kProjectsKey, JSON.stringify(projects));
  useProjectListStore.setState({ projects });
}

export function selectProject(env: ListEnv, id: string | null): void {
  env.writeLocal(kLastProjectKey, id ?? '');
  useProjectListStore.setState({ selectedId: id });
}

export function loadProjectList(env: ListEnv): void {
  const projects = parseProjectList(env.readLocal(kProjectsKey));
  const last = env.readLocal(kLastProjectKey);
  useProjectListStore.setState({ projects, selectedId: last && projects.some((p) => p.id === last) ? last : null });
}

// The back end's folders merged in (desktop only); errors leave the list as it is.
export async function refreshProjectList(env: ListEnv): Promise<void> {
  if (!env.isDesktop) return;
  try {
    const folders = await env.api.listFolders();
    if (!Array.isArray(folders) || folders.length === 0) return;
    const merged = mergeFolders(get().projects, folders, env.appVersion, env.t);
    if (merged.changed) store(env, merged.list);
  } catch {
    // the list stays
  }
}

export async function createProject(env: ListEnv, name: string): Promise<ProjectListItem> {
  const now = env.now();
  let path: string | undefined;
  if (env.isDesktop) {
    try {
      const reply = await env.api.createFolder(name.trim());
      if (reply?.success && reply.path) path = reply.path;
    } catch {
      // known by name only
    }
  }
  const item = newItem(name, now, path);
  store(env, insertItem(get().projects, item));
  selectProject(env, item.id);
  return item;
}

// Desktop, nothing selected yet: the project the back end opened last becomes the selection, added
// to the list when it is not there (a folder outside the projects root). Errors leave all as it is.
export async function adoptRecordedProject(env: ListEnv): Promise<void> {
  if (!env.isDesktop || get().selectedId) return;
  try {
    const path = await env.api.recordedFolder();
    if (!path || get().selectedId) return;
    const added = addBrowsedFolder(get().projects, path, env.now());
    if (added.list.length !== get().projects.length) store(env, added.list);
    selectProject(env, added.selectedId);
  } catch {
    // nothing recorded that can be read
  }
}

// Desktop: the folder chosen; null when the dialog was cancelled.
export async function browseProject(env: ListEnv): Promise<string | null> {
  const path = await env.api.selectFolder();
  if (!path) return null;
  const added = addBrowsedFolder(get().projects, path, env.now());
  store(env, added.list);
  selectProject(env, added.selectedId);
  return added.selectedId;
}

export async function deleteProject(env: ListEnv, id: string): Promise<void> {
  const item = get().projects.find((p) => p.id === id);
  if (!item) return;
  await env.api.closeProject(item.path).catch(() => undefined);
  if (env.isDesktop && item.path) await env.api.deleteFolder(item.path).catch(() => undefined);
  removeFromList(env, id);
}

export function removeFromList(env: ListEnv, id: string): void {
  const { list, selectedId } = removeItem(get().projects, id, get().selectedId);
  store(env, list);
  if (selectedId !== get().selectedId) selectProject(env, selectedId);
}

export async function renameProject(env: ListEnv, id: string, newName: string, shownName: string): Promise<RenameOutcome> {
  const item = get().projects.find((p) => p.id === id);
  if (!item || newName.trim() === '') return { ok: true };
  await env.api.closeProject(item.path).catch(() => undefined);
  if (!env.isDesktop || !item.path) {
    store(env, renameItem(get().projects, id, newName));
    return { ok: true };
  }
  const reply = await env.api.renameFolder(shownName, newName.trim(), item.path);
  if (!reply?.success) return { ok: false, message: reply?.message || reply?.error || null };
  const wasSelected = get().selectedId === id;
  // The item follows its folder, so the refresh finds it by its new path instead of adding a
  // second item and keeping one whose folder is gone.
  const renamed = renameItem(get().projects, id, newName).map((p) =>
    p.id === id ? { ...p, ...(reply.newPath ? { path: reply.newPath } : {}), ...(reply.newId ? { id: reply.newId } : {}) } : p,
  );
  store(env, renamed);
  await refreshProjectList(env);
  if (wasSelected) selectProject(env, reply.newId ?? id);
  return { ok: true };
}
