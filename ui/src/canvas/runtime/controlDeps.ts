// The write road's seams as the page fills them; the frame adds the rest (communication
// settings, logged-in user, control log, set-value prompt, page store).
import { storedLang, translate } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { http } from '../../platform/http';
import { invoke } from '../../platform/invoke';
import { readLocal } from '../../platform/storage';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { requestApproval } from './approval';
import type { ControlWriteDeps } from './controlWrite';

export type PageControlDeps = Omit<ControlWriteDeps, 'recordControlLog' | 'comm' | 'currentUser'>;

function toast(type: ToastDetail['type'], message: string): void {
  dispatchWindowEvent(WindowEvent.ShowToast, { type, message } satisfies ToastDetail);
}

export function pageControlDeps(): PageControlDeps {
  return {
    isDesktop,
    now: () => Date.now(),
    setTimeout: (run, ms) => void window.setTimeout(run, ms),
    invoke,
    http,
    toast: { success: (m) => toast('success', m), error: (m) => toast('error', m) },
    text: (key) => translate(storedLang(readLocal), key),
    confirm: requestApproval,
    store: liveValues,
    tagsUpdated: () => liveValues.changed(),
    poll: () => dispatchWindowEvent(WindowEvent.RefreshTags),
  };
}
