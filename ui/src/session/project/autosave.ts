// The automatic save: the forced save 5 s after the last change, while editing with unsaved
// changes. Timers come in, so a test drives the time.
import type { SaveOutcome } from './saveOutcome';

export const kAutosaveDelayMs = 5000;

export interface Timers {
  setTimeout: (run: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
}

export interface AutosaveHooks {
  save: () => Promise<SaveOutcome>;
  onSaved: () => void;
  // Nothing could be saved (no folder, or a browser): said once per page life, not on every
  // burst of edits.
  onNothingSaved: (reason: 'no-folder' | 'browser') => void;
}

export function createAutosave(timers: Timers, hooks: AutosaveHooks, delayMs = kAutosaveDelayMs) {
  let handle: unknown = null;
  let toldNoFolder = false;
  const cancel = () => {
    if (handle !== null) timers.clearTimeout(handle);
    handle = null;
  };
  return {
    // Called on every change; `armed`: edit mode, logged in and the unsaved flag set.
    changed(armed: boolean): void {
      cancel();
      if (!armed) return;
      handle = timers.setTimeout(() => {
        handle = null;
        hooks.save().then(
          (outcome) => {
            if (outcome.saved) hooks.onSaved();
            else if ((outcome.reason === 'no-folder' || outcome.reason === 'browser') && !toldNoFolder) {
              toldNoFolder = true;
              hooks.onNothingSaved(outcome.reason);
            }
          },
          () => undefined,
        );
      }, delayMs);
    },
    cancel,
  };
}
