// The project actions of a logged-in main window: create, open a descriptor, open in a new
// window, change project, convert, save-as, backup, import and the information dialog's save.
// A project becomes current only after the back end switched to its folder, so a window never
// writes one project's files into another project's database.
import type { ProjectApi } from '../../api/projects';
import { isSuccess } from '../../platform/http';
import type { PageRecord } from './activePage';
import { convertDescriptor, convertedFileName, folderOf, needsConversion, oldVersion, projectNameOf } from './convertProject';
import { buildDescriptor, kDescriptorVersion, migrateDescriptor, migrationToast, type ProjectDescriptor } from './descriptor';
import type { SaveOutcome } from './saveOutcome';
import { fillText, switchPath } from '../loginRules';
import { kDiscoverCachePrefix, SessionKey, type KeyStore } from '../sessionKeys';
import type { Project } from '../sessionState';

export const kProjectFilter = { name: 'Tavrix Project', extensions: ['proj'] };
export const kSwitchTimeoutMs = 5000;
export const kRenameCloseWaitMs = 800;
export const kRenameReloadMs = 1000;
export const kBackupNoticeMs = 2000;

export interface ActionToasts {
  success: (message: string) => void;
  info: (message: string) => void;
  warning: (message: string) => void;
  error: (message: string) => void;
  // A notice that closes after `ms` instead of the usual time.
  infoFor: (message: string, ms: number) => void;
}

export interface ConfirmAsk {
  title?: string;
  message: string;
  confirmText?: string;
}

export interface ProjectActionEnv {
  api: ProjectApi;
  t: (key: string) => string;
  toast: ActionToasts;
  showMessage: (text: string) => void;
  confirm: (ask: ConfirmAsk) => Promise<boolean>;
  session: KeyStore;
  local: KeyStore;
  now: () => Date;
  wait: (ms: number) => Promise<void>;
  reload: () => void;
  // The desktop window: its loopback API serves it without a session, so it keeps working on
  // after its own switch; a browser's session ends with the project it leaves.
  isDesktop: boolean;
  setCurrentProject: (project: Project) => void;
  signOut: () => void;
}

export interface PageState {
  pages: readonly PageRecord[];
  activePageId: string;
  startupPageId: string;
}

const fill = fillText;

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

// The server ends the session of the project a switch leaves (accounts belong to a project). A
// switch the desktop window makes marks its token before the request goes, so no refusal of it,
// in this page or the reloaded one, ends the window's session; the undo, for a switch that did
// not happen.
function markLeavingSession(env: ProjectActionEnv): () => void {
  const before = env.session.get(SessionKey.leftSessionToken);
  const token = env.session.get(SessionKey.sessionToken);
  if (token && env.isDesktop) env.session.set(SessionKey.leftSessionToken, token);
  return () => {
    if (before === null) env.session.remove(SessionKey.leftSessionToken);
    else env.session.set(SessionKey.leftSessionToken, before);
  };
}

// The back end serves the folder's database, or the toast says why not and nothing changes.
export async function switchBackEnd(env: ProjectActionEnv, path: string): Promise<boolean> {
  let reason = '';
  const undoMark = markLeavingSession(env);
  try {
    const reply = await env.api.configureProject(path, kSwitchTimeoutMs);
    if (isSuccess(reply)) return true;
    reason = typeof reply?.message === 'string' ? reply.message : '';
  } catch (error) {
    reason = messageOf(error);
  }
  undoMark();
  env.toast.error(fill(env.t('login.switchFailed'), { message: reason || 'configure-project' }));
  return false;
}

function makeCurrent(env: ProjectActionEnv, project: Project): void {
  env.session.set(SessionKey.project, JSON.stringify(project));
  env.setCurrentProject(project);
}

// The descriptor a new project starts with.
export function newProjectDescriptor(name: string, pageName: string, now: Date): string {
  const descriptor = {
    name,
    schemaVersion: kDescriptorVersion,
    pages: [{ id: 'page_default', name: pageName, components: [] }],
    activePageId: 'page_default',
    exportedAt: now.toISOString(),
  };
  return JSON.stringify(descriptor, null, 2);
}

export async function createProjectInWindow(env: ProjectActionEnv, name: string): Promise<void> {
  const { t } = env;
  try {
    const reply = await env.api.createFolder(name);
    if (!reply?.path) return;
    const path = reply.path;
    // The shell hands back a folder that exists already: its project is not overwritten.
    if ((await env.api.readFile(path, `${name}.proj`)) !== null) {
      env.toast.error(t('projects.nameTaken'));
      return;
    }
    await env.api.writeFile(path, `${name}.proj`, newProjectDescriptor(name, t('projectActions.defaultPage'), env.now()));
    env.toast.success(fill(t('projectActions.created'), { name }));
    if (!(await switchBackEnd(env, path))) return;
    makeCurrent(env, { id: name, name, path });
    env.reload();
  } catch (error) {
    env.toast.error(fill(t('projectActions.createFailed'), { message: messageOf(error) }));
  }
}

// A descriptor's text read as a descriptor, or the alert that says why it is not one.
function readDescriptor(env: ProjectActionEnv, text: string): ProjectDescriptor | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    env.showMessage(env.t('projectActions.invalidFile'));
    return null;
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) {
    env.showMessage(env.t('projectActions.invalidFile'));
    return null;
  }
  return parsed as ProjectDescriptor;
}

export async function openDescriptorFile(env: ProjectActionEnv, currentPath: string | undefined): Promise<void> {
  const { t } = env;
  try {
    const reply = await env.api.openFileDialog({
      title: t('projectActions.openTitle'),
      ...(currentPath ? { defaultPath: folderOf(currentPath) } : {}),
      filters: [kProjectFilter],
    });
    if (!reply || reply.canceled || !reply.filePath) return;
    // A file the shell could not read as text comes without content.
    const read = readDescriptor(env, reply.content ?? '');
    if (!read) return;
    if (!Array.isArray(read.pages)) {
      env.showMessage(t('projectActions.noPages'));
      return;
    }
    const migration = migrateDescriptor(read);
    const notice = migrationToast(migration.notice, t);
    if (notice) env.toast[notice.type](notice.message);
    const descriptor = migration.descriptor;
    const folder = folderOf(reply.filePath);
    const name = projectNameOf(reply.filePath);
    const project: Project = { id: name, name, path: folder };
    await env.api.writeFile(folder, 'pages.spg', JSON.stringify(descriptor.pages));
    if (descriptor.activePageId) {
      const state: Record<string, string> = { activePageId: descriptor.activePageId };
      if (descriptor.startupPageId) {
        state.startupPageId = descriptor.startupPageId;
        project.overrideActivePageId = descriptor.startupPageId;
      }
      await env.api.writeFile(folder, 'state.sst', JSON.stringify(state));
    }
    if (!(await switchBackEnd(env, folder))) return;
    makeCurrent(env, project);
    env.reload();
  } catch (error) {
    env.showMessage(fill(t('projectActions.openFailed'), { message: messageOf(error) }));
  }
}

export async function openDescriptorInNewWindow(env: ProjectActionEnv, currentPath: string | undefined): Promise<void> {
  const { t } = env;
  try {
    const reply = await env.api.openFileDialog({
      title: t('projectActions.openWindowTitle'),
      ...(currentPath ? { defaultPath: currentPath } : {}),
      filters: [kProjectFilter],
    });
    if (!reply || reply.canceled || !reply.filePath) return;
    await env.api.openProjectWindow(projectNameOf(reply.filePath));
  } catch (error) {
    env.showMessage(fill(t('projectActions.openWindowFailed'), { message: messageOf(error) }));
  }
}

// Change project: the work is saved first; a failed save keeps the window where it is.
export async function changeProject(env: ProjectActionEnv, forceSave: () => Promise<SaveOutcome>): Promise<boolean> {
  const { t } = env;
  const confirmed = await env.confirm({
    title: t('projectActions.changeTitle'),
    message: t('projectActions.changeMessage'),
    confirmText: t('projectActions.changeConfirm'),
  });
  if (!confirmed) return false;
  let outcome: SaveOutcome;
  try {
    outcome = await forceSave();
  } catch (error) {
    outcome = { saved: false, reason: 'error', message: messageOf(error) };
  }
  if (!outcome.saved && outcome.reason === 'error') {
    env.toast.error(fill(t('frame.saveFailed'), { message: outcome.message }));
    return false;
  }
  env.session.remove(SessionKey.project);
  env.session.remove(SessionKey.auth);
  env.local.remove(SessionKey.lastSession);
  for (const key of env.session.keys()) if (key.startsWith(kDiscoverCachePrefix)) env.session.remove(key);
  env.signOut();
  return true;
}

export async function convertProjectFile(env: ProjectActionEnv): Promise<void> {
  const { t } = env;
  try {
    const reply = await env.api.openFileDialog({ title: t('projectActions.convertTitle'), filters: [kProjectFilter] });
    if (!reply || reply.canceled || !reply.filePath) return;
    const read = readDescriptor(env, reply.content ?? '');
    if (!read) return;
    const from = oldVersion(read);
    if (!needsConversion(from)) {
      env.toast.info(fill(t('projectActions.alreadyLatest'), { version: from }));
      return;
    }
    const converted = convertDescriptor(read, env.now());
    const saved = await env.api.saveFileDialog({
      title: t('projectActions.convertSaveTitle'),
      defaultPath: convertedFileName(reply.filePath),
      filters: [kProjectFilter],
      content: JSON.stringify(converted, null, 2),
    });
    if (!saved || saved.canceled) return;
    env.toast.success(fill(t('projectActions.converted'), { from, to: String(converted.version) }));
  } catch (error) {
    env.toast.error(fill(t('projectActions.convertFailed'), { message: messageOf(error) }));
  }
}

// Save-as: the copy becomes current, and its history is emptied, only once the back end serves
// the copy's database; a failed switch leaves both projects as they were.
export async function saveProjectAs(env: ProjectActionEnv, project: Project | null, state: PageState): Promise<void> {
  const { t } = env;
  try {
    const content = buildDescriptor(project?.name, state.pages, state.activePageId, state.startupPageId, env.now());
    const reply = await env.api.saveAsFolder(project?.path, content, project?.name);
    if (!reply || reply.canceled || !reply.newDirPath) {
      if (reply?.error) env.toast.error(fill(t('projectActions.saveAsFailed'), { message: reply.error }));
      return;
    }
    const name = reply.newProjName || projectNameOf(reply.newDirPath);
    if (!(await switchBackEnd(env, reply.newDirPath))) return;
    await env.api.cleanHistory(reply.newDirPath).catch(() => undefined);
    makeCurrent(env, { id: name, name, path: reply.newDirPath });
    env.toast.success(t('projectActions.savedAs'));
  } catch (error) {
    env.toast.error(fill(t('projectActions.saveAsFailed'), { message: messageOf(error) }));
  }
}

export async function backupProject(env: ProjectActionEnv, project: Project, includeDb: boolean): Promise<void> {
  const { t } = env;
  env.toast.infoFor(t(includeDb ? 'projectActions.backupFullPreparing' : 'projectActions.backupPreparing'), kBackupNoticeMs);
  try {
    const reply = await env.api.backup(project.path ?? '', project.name ?? '', includeDb);
    if (reply?.success && reply.filePath) {
      env.toast.success(fill(t('projectActions.backupDone'), { path: reply.filePath }));
      await env.api.openFolder(folderOf(reply.filePath)).catch(() => undefined);
    } else if (!reply?.canceled) {
      env.toast.error(fill(t('projectActions.backupFailed'), { message: reply?.error ?? '' }));
    }
  } catch (error) {
    env.toast.error(fill(t('projectActions.backupError'), { message: messageOf(error) }));
  }
}

export interface ProjectInfoEdit {
  name: string;
  description: string;
}

// The information dialog's save; true when the dialog closes.
export async function saveProjectInfo(
  env: ProjectActionEnv,
  project: Project,
  shownName: string,
  edit: ProjectInfoEdit,
  isDesktop: boolean,
): Promise<boolean> {
  const { t } = env;
  const { nameKey: _dropped, ...rest } = project;
  const next: Project = { ...rest, name: edit.name.trim(), description: edit.description.trim() };
  if (isDesktop && next.name !== shownName) {
    try {
      await env.api.closeProject(project.path).catch(() => undefined);
      await env.wait(kRenameCloseWaitMs);
      // The shell moves the back end to the renamed folder.
      const undoMark = markLeavingSession(env);
      const reply = await env.api.renameFolder(shownName, next.name!, project.path ?? '').catch((error: unknown) => {
        undoMark();
        throw error;
      });
      if (!reply?.success) {
        undoMark();
        env.toast.error(fill(t('projectActions.renameFailed'), { message: reply?.message ?? reply?.error ?? '' }));
        return false;
      }
      const renamed: Project = { ...next, ...(reply.newPath ? { path: reply.newPath } : {}), ...(reply.newId ? { id: reply.newId } : {}) };
      makeCurrent(env, renamed);
      if (renamed.id) env.session.set(SessionKey.selectedProject, renamed.id);
      env.toast.success(t('projectActions.renamedReload'));
      void env.wait(kRenameReloadMs).then(env.reload);
      return true;
    } catch {
      env.toast.error(t('projectActions.renameError'));
      return false;
    }
  }
  makeCurrent(env, next);
  env.toast.success(t('projectActions.infoSaved'));
  return true;
}

// A recent project becomes current once the back end serves it.
export async function openRecentProject(env: ProjectActionEnv, project: Project, go: () => void): Promise<void> {
  if (!(await switchBackEnd(env, switchPath(project)))) return;
  makeCurrent(env, project);
  go();
  env.reload();
}

// Import of a backup package with the overwrite question; the project name when imported.
export async function importPackage(env: ProjectActionEnv): Promise<string | null> {
  const { t } = env;
  try {
    let reply = await env.api.importPackage(undefined, false);
    if (!reply || reply.canceled) return null;
    if (!reply.success && reply.exists) {
      const name = reply.projectName ?? '';
      const overwrite = await env.confirm({ message: fill(t('projectActions.importExists'), { name }) });
      if (!overwrite) return null;
      reply = await env.api.importPackage(reply.filePath, true);
      if (!reply?.success) {
        if (!reply?.canceled) env.showMessage(fill(t('projectActions.importFailed'), { message: reply?.error ?? '' }));
        return null;
      }
    }
    if (!reply.success) {
      env.showMessage(fill(t('projectActions.importFailed'), { message: reply.error ?? '' }));
      return null;
    }
    const name = reply.projectName ?? '';
    env.showMessage(fill(t('projectActions.imported'), { name }));
    return name;
  } catch (error) {
    env.showMessage(fill(t('projectActions.importError'), { message: messageOf(error) }));
    return null;
  }
}
