// Login hand-off, the edit/monitoring switch and the hand-over to monitoring, as plans of
// storage writes and one navigation, so the rules read (and test) apart from React.
import type { ConfirmRequest } from '../notifications/AlertProvider';
import type { SessionStore } from './routes';
import { StorageKey, type Mode } from '../platform/storageKeys';
import type { SaveOutcome } from '../session/project/saveOutcome';
import type { Project } from '../session/useSession';

export interface LoginPlan {
  user: string;
  activePage: string;
  openSidebar: boolean;
  sidebarTab: 'project' | null;
  navigate: string;
}

// The route a logged-in window showed, kept while it is shown: a window whose page ended (a
// crash of the web engine) logs the same user in again and returns there.
export function rememberOpenRoute(session: SessionStore, user: string, route: string): void {
  session.set(StorageKey.openRoute, JSON.stringify({ user, route }));
}

export function openRouteOf(session: SessionStore, user: string): string | null {
  try {
    const kept = JSON.parse(session.get(StorageKey.openRoute) ?? 'null') as { user?: unknown; route?: unknown } | null;
    if (!kept || kept.user !== user || typeof kept.route !== 'string') return null;
    return kept.route.startsWith('/edit/') || kept.route.startsWith('/monitor/') ? kept.route : null;
  } catch {
    return null;
  }
}

// `restore`: the automatic login after the window's page ended, which returns to its route.
export function planLogin(
  project: Project | null,
  user: string,
  mode: Mode | undefined,
  session: SessionStore,
  local: SessionStore,
  restore = false,
): LoginPlan {
  const who = user || 'admin';
  const route = restore ? openRouteOf(session, who) : null;
  if (route) mode = route.startsWith('/edit/') ? 'edit' : 'monitoring';
  session.set(StorageKey.auth, 'true');
  session.set(StorageKey.project, JSON.stringify(project));
  session.set(StorageKey.user, who);
  session.set(StorageKey.mode, mode || 'monitoring');
  local.set(StorageKey.lastSession, JSON.stringify({ auth: 'true', project, user: who }));
  const preserved = session.get(StorageKey.preservedPage);
  if (preserved) session.remove(StorageKey.preservedPage);
  const activePage = preserved || 'main';
  if (route) return { user: who, activePage, openSidebar: who === 'admin', sidebarTab: null, navigate: route };
  if (who !== 'admin') return { user: who, activePage, openSidebar: false, sidebarTab: null, navigate: '/monitor/graphic?viewer=true' };
  if (local.get(StorageKey.operationMode) === 'true')
    return { user: who, activePage, openSidebar: true, sidebarTab: null, navigate: '/monitor/graphic' };
  return { user: who, activePage, openSidebar: true, sidebarTab: 'project', navigate: '/edit/graphic' };
}

export const kUnsavedTitle = '저장되지 않은 변경사항';
export const kUnsavedMessage = '변경사항을 저장하시겠습니까?\n저장하지 않으면 변경 내용이 사라집니다.';
export const kSavedToast = '저장되었습니다.';
export const kSaveFailedPrefix = '저장 실패: ';
export const kNothingSavedToast = '프로젝트 폴더가 없어 저장되지 않았습니다.';

export interface SwitchContext {
  isEditMode: boolean;
  hasUnsavedChanges: boolean;
  isDesktop: boolean;
  isViewerWindow: boolean;
  launchViewer: () => void;
  forceSave: () => Promise<SaveOutcome>;
  clearUnsaved: () => void;
  showConfirm: (request: ConfirmRequest) => void;
  toastSuccess: (message: string) => void;
  toastError: (message: string) => void;
  toastWarning: (message: string) => void;
  restoreMainWindow: () => void;
  enterEdit: () => void;
  // The dictionary, for the texts of the browser road.
  t: (key: string) => string;
}

export function switchMode(c: SwitchContext): void {
  // A browser cannot save: the question says so and offers no save.
  if (c.isEditMode && c.hasUnsavedChanges && !c.isDesktop) {
    c.showConfirm({
      title: kUnsavedTitle,
      message: c.t('road.unsavedSwitch'),
      confirmText: c.t('road.switchAnyway'),
      cancelText: c.t('common.cancel'),
      onConfirm: () => c.launchViewer(),
    });
    return;
  }
  if (c.isEditMode && c.hasUnsavedChanges) {
    c.showConfirm({
      title: kUnsavedTitle,
      message: kUnsavedMessage,
      confirmText: '저장 후 실행',
      showThirdButton: true,
      thirdButtonText: '저장 안 함',
      cancelText: '취소',
      onConfirm: () => {
        c.forceSave().then(
          (outcome) => {
            if (outcome.saved) c.toastSuccess(kSavedToast);
            else if (outcome.reason === 'error') return c.toastError(kSaveFailedPrefix + outcome.message);
            // Nothing can be saved without a folder: said, and the changes stay marked unsaved.
            else c.toastWarning(kNothingSavedToast);
            c.launchViewer();
          },
          (error: unknown) => c.toastError(kSaveFailedPrefix + (error instanceof Error ? error.message : String(error))),
        );
      },
      onThirdButton: () => {
        c.clearUnsaved();
        c.launchViewer();
      },
    });
    return;
  }
  if (c.isEditMode) {
    c.launchViewer();
    return;
  }
  if (c.isDesktop && c.isViewerWindow) {
    c.restoreMainWindow();
    return;
  }
  c.enterEdit();
}

// The window runs the native engine while it monitors, unless the external engine is chosen.
export type EngineAction = 'start' | 'stop' | 'none';
export function nativeEngineAction(isEditMode: boolean, isLiveMonitoring: boolean, engineMode: string | null): EngineAction {
  const monitoring = !isEditMode || isLiveMonitoring;
  if (!monitoring) return 'stop';
  return (engineMode ?? 'native') === 'external' ? 'none' : 'start';
}

export function windowTitle(brand: string, isEditMode: boolean): string {
  return brand + (isEditMode ? ' (편집모드)' : ' (감시모드)');
}
