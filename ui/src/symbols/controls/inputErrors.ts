// Input errors of the set-point entry: a toast for three seconds, a plain alert where none can go.
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';

export const kInputErrorMs = 3000;

export function showInputError(message: string): void {
  try {
    dispatchWindowEvent(WindowEvent.ShowToast, { message, type: 'error', duration: kInputErrorMs } satisfies ToastDetail);
  } catch {
    window.alert(message);
  }
}
