// How the application ends from the page: save, ask the back end to stop, then the shell's
// exit commands. No step waits on another's failure, and a fallback that ends the process runs
// a bounded time after the start whatever the earlier steps do.
import type { SaveOutcome } from '../AppContext';

export const kExitFallbackMs = 3000;
export const kShutdownTimeoutMs = 2000;

export interface ExitDeps {
  isDesktop: boolean;
  forceSave: () => Promise<SaveOutcome>;
  shutdown: () => Promise<unknown>;
  appCloseConfirmed: () => Promise<unknown>;
  forceCloseApp: () => Promise<unknown>;
  closeWindow: () => Promise<unknown>;
  setTimer: (run: () => void, ms: number) => void;
}

export async function runExitSequence(d: ExitDeps): Promise<void> {
  if (d.isDesktop) d.setTimer(() => void d.forceCloseApp().catch(() => d.closeWindow().catch(() => undefined)), kExitFallbackMs);
  await d.forceSave().catch(() => undefined);
  await d.shutdown().catch(() => undefined);
  if (!d.isDesktop) return;
  await d.appCloseConfirmed().catch(() => d.forceCloseApp().catch(() => undefined));
}
