// The window's memory guard. Only the page's own script heap decides: the process figure is
// the whole application's memory, which no reload of one page can lower, so a reload on it
// would repeat every period in every window.
export const kReloadAboveMb = 600;
export const kWarnAboveMb = 400;
export const kHeartbeatMs = 10_000;

export type GuardAction = 'reload' | 'warn' | 'none';

export function memoryGuardAction(heapMb: number, warned: boolean): GuardAction {
  if (heapMb > kReloadAboveMb) return 'reload';
  if (heapMb > kWarnAboveMb && !warned) return 'warn';
  return 'none';
}

// What the window reports to the shell's watchdog.
export function effectiveMb(heapMb: number, processMb: number): number {
  return Math.max(heapMb, processMb);
}

export function heapMb(performanceLike: unknown): number {
  const memory = (performanceLike as { memory?: { usedJSHeapSize?: unknown } } | undefined)?.memory;
  const used = memory?.usedJSHeapSize;
  return typeof used === 'number' && Number.isFinite(used) ? Math.round(used / 1048576) : 0;
}

export interface Diagnostic {
  message: string;
  stack: string;
}

export function highMemoryDiagnostic(heap: number, process: number, url: string, domNodes: number, canvases: number): Diagnostic {
  return {
    message: `High Memory Usage Detected (Effective: ${heap}MB)`,
    stack: [`URL: ${url}`, `DOM Nodes: ${domNodes}`, `Canvases: ${canvases}`, `JS Heap: ${heap}MB`, `OS Process Memory: ${process}MB`].join('\n'),
  };
}
