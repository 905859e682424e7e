// Input errors of the set-point entry: a toast for three seconds, the message box where none can go.
import { showMessage } from '../../notifications/messages';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';

export const kInputErrorMs = 3000;

export function showInputError(message: string): void {
  try {
    dispatchWindowEvent(WindowEvent.ShowToast, { message, type: 'error', duration: kInputErrorMs } satisfies ToastDetail);
  } catch {
    showMessage(message);
  }
}
