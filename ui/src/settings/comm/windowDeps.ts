// The communication rules as the window runs them: the real API, the window's store, its toasts,
// its language and timers; its questions and messages are handed in from above.
import { commApi } from '../../api/comm';
import { configsApi } from '../../api/configs';
import { storedLang, translate } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { readLocal, readSession, writeLocal } from '../../platform/storage';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import type { CommDeps } from './commActions';
import { commStateAccess } from './useCommStore';

function projectPath(): string | undefined {
  try {
    const project = JSON.parse(readSession('scada_project') ?? 'null') as { path?: unknown } | null;
    return project && typeof project.path === 'string' && project.path !== '' ? project.path : undefined;
  } catch {
    return undefined;
  }
}

export function windowCommDeps(confirm: (message: string) => Promise<boolean>, showMessage: (message: string) => void): CommDeps {
  return {
    configs: configsApi(),
    comm: commApi(),
    state: commStateAccess,
    toast: (type, message, detail) => dispatchWindowEvent(WindowEvent.ShowToast, { type, message, detail } satisfies ToastDetail),
    showMessage,
    confirm,
    t: (key) => translate(storedLang(readLocal), key),
    sleep: (ms) => new Promise((resolve) => window.setTimeout(resolve, ms)),
    isDesktop,
    projectPath,
    storage: { read: readLocal, write: writeLocal },
  };
}
