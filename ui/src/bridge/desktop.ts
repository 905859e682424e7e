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

export const kDesktopApiBase = 'http://127.0.0.1:5001/api';

export function computeApiBase(desktop: boolean, origin: string): string {
  return desktop ? kDesktopApiBase : `${origin}/api`;
}

export const isDesktop: boolean = typeof window !== 'undefined' && detectDesktop(window);

export const apiBase: string =
  typeof window !== 'undefined' ? computeApiBase(isDesktop, window.location.origin) : kDesktopApiBase;
