// Whether the page runs inside the desktop shell, and where the HTTP API is. Both are decided
// once when the script loads and never change for the life of the page.
//
// The desktop shell injects its bridge under one of three globals (the internal IPC object, the
// older IPC object kept for pages built against it, the public API object). All three expose the
// same `ShellBridge`; the page only reaches it through shell.ts.

export const kShellGlobals = ['__TAVRIX_INTERNALS__', '__TAVRIX_IPC__', '__TAVRIX__'] as const;

export function detectDesktop(scope: unknown): boolean {
  if (scope === null || typeof scope !== 'object') return false;
  const g = scope as Record<string, unknown>;
  return kShellGlobals.some((name) => g[name] !== undefined && g[name] !== null);
}

// The loopback API's address when the shell names none; the shell hands every page the base it
// actually serves (a test instance listens on a port the kernel chose).
export const kDesktopApiBase = 'http://127.0.0.1:5001/api';

export function handedApiBase(scope: unknown): string | undefined {
  if (scope === null || typeof scope !== 'object') return undefined;
  const g = scope as Record<string, unknown>;
  for (const name of kShellGlobals) {
    const bridge = g[name] as { apiBase?: unknown } | null | undefined;
    if (bridge && typeof bridge === 'object' && typeof bridge.apiBase === 'string' && bridge.apiBase.length > 0) {
      return bridge.apiBase;
    }
  }
  return undefined;
}

export function computeApiBase(desktop: boolean, origin: string, handed?: string): string {
  return desktop ? (handed ?? kDesktopApiBase) : `${origin}/api`;
}

export const isDesktop: boolean = typeof window !== 'undefined' && detectDesktop(window);

export const apiBase: string =
  typeof window !== 'undefined'
    ? computeApiBase(isDesktop, window.location.origin, handedApiBase(window))
    : kDesktopApiBase;
