// The desktop shell's bridge as the page sees it. The shell's modules (core, event, window) are
// reached lazily on first use, so a browser page never touches them.
import { kShellGlobals } from './desktop';

export type Unlisten = () => void;

export interface ShellBridge {
  // The loopback API this page's shell serves ("http://127.0.0.1:<port>/api").
  apiBase?: string;
  core: { invoke(command: string, args: Record<string, unknown>): Promise<unknown> };
  event: {
    listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
    emit(event: string, payload?: unknown): Promise<void>;
  };
  window: {
    label(): Promise<string>;
    setTitle(title: string): Promise<void>;
    setIcon(bytes: Uint8Array): Promise<void>;
    startDragging(): Promise<void>;
    minimize(): Promise<void>;
  };
}

export const kNoShellText = 'Desktop shell not available';

let bridge: Promise<ShellBridge> | undefined;

// Later calls reuse the first load.
export function loadShell(): Promise<ShellBridge> {
  if (bridge === undefined) {
    bridge = new Promise<ShellBridge>((resolve, reject) => {
      const g = (typeof window !== 'undefined' ? window : {}) as unknown as Record<string, unknown>;
      for (const name of kShellGlobals) {
        const candidate = g[name] as ShellBridge | undefined;
        if (candidate && typeof candidate === 'object' && candidate.core) {
          resolve(candidate);
          return;
        }
      }
      reject(new Error(kNoShellText));
    });
    // A failed load is tried again next time (the shell may inject late).
    bridge.catch(() => {
      bridge = undefined;
    });
  }
  return bridge;
}
