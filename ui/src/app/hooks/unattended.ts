// The rules of unattended operation: when the scheduled silent reload fires, and which page the
// idle rotation shows next. Pure functions of their inputs; the hooks own the clock and timers.

import { clampRefreshHours } from '../../screens/systemSettings/rules/fields';

export const kReloadCheckMs = 30_000;
export const kHourMs = 3_600_000;
export const kRotationTickMs = 1000;

export interface ReloadTime {
  hour: number;
  minute: number;
}

// "HH:MM" as stored by the project; anything else sets no time.
export function parseReloadTime(text: unknown): ReloadTime | undefined {
  if (typeof text !== 'string') return undefined;
  const m = /^\s*(\d{1,2}):(\d{1,2})\s*$/.exec(text);
  if (!m) return undefined;
  const hour = Number(m[1]);
  const minute = Number(m[2]);
  return hour < 24 && minute < 60 ? { hour, minute } : undefined;
}

function inSlot(at: Date, time: ReloadTime): boolean {
  return at.getHours() === time.hour && Math.abs(at.getMinutes() - time.minute) <= 1;
}

function sameLocalDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

// Due inside the slot, except for the slot the page itself started in: the page a reload brings
// up at 03:00:10 would otherwise reload again at every check until the slot ends.
export function reloadTimeDue(now: Date, pageStartedAt: Date, time: ReloadTime): boolean {
  if (!inSlot(now, time)) return false;
  return !(inSlot(pageStartedAt, time) && sameLocalDay(pageStartedAt, now));
}

// The period of the hourly reload: off at 0 or less (or not a number), else clamped to 1..24 h as
// the dialog clamps it, so that a project file's 0.001 does not reload within seconds.
export function refreshPeriodMs(hours: unknown): number | undefined {
  const n = typeof hours === 'number' ? hours : typeof hours === 'string' ? Number.parseFloat(hours) : Number.NaN;
  if (!Number.isFinite(n) || n <= 0) return undefined;
  return clampRefreshHours(n) * kHourMs;
}

export type ReloadPlan = { kind: 'time'; time: ReloadTime } | { kind: 'period'; ms: number } | { kind: 'none' };

export function reloadPlan(refreshTime: unknown, refreshHours: unknown): ReloadPlan {
  const time = parseReloadTime(refreshTime);
  if (time) return { kind: 'time', time };
  const ms = refreshPeriodMs(refreshHours);
  return ms === undefined ? { kind: 'none' } : { kind: 'period', ms };
}

export interface RotationPage {
  id: string;
  isFolder?: unknown;
}

// The page the rotation shows after the active one, or undefined to stay. Folders are never shown.
export function nextRotationPage(pages: readonly RotationPage[], targets: readonly unknown[], activeId: string): string | undefined {
  const shown = pages.filter((page) => !page.isFolder);
  if (shown.length < 2) return undefined;
  const wanted = new Set(targets.filter((t): t is string => typeof t === 'string'));
  const targeted = shown.filter((page) => wanted.has(page.id));
  // Targets naming only deleted pages rotate through all of them.
  const list = targeted.length > 0 ? targeted : shown;
  const at = list.findIndex((page) => page.id === activeId);
  const next = at < 0 ? list[0]! : list[(at + 1) % list.length]!;
  return next.id === activeId ? undefined : next.id;
}

export interface IdleState {
  lastActivity: number;
  armed: boolean;
  // When the rotation last armed or advanced.
  steppedAt: number;
}

export function idleState(now: number): IdleState {
  return { lastActivity: now, armed: false, steppedAt: now };
}

// One tick of the rotation timer: arms once the idle time is reached, then advances every interval.
export function rotationTick(state: IdleState, now: number, idleMinutes: number, intervalSeconds: number): { state: IdleState; advance: boolean } {
  if (now - state.lastActivity < idleMinutes * 60_000) return { state, advance: false };
  if (!state.armed) return { state: { ...state, armed: true, steppedAt: now }, advance: false };
  if (now - state.steppedAt >= intervalSeconds * 1000) return { state: { ...state, steppedAt: now }, advance: true };
  return { state, advance: false };
}

export interface ReloadTimers {
  now: () => number;
  setInterval: (run: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
  setTimeout: (run: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
}

// Runs one reload plan until it fires once or is stopped; returns the stop.
export function startReloadSchedule(plan: ReloadPlan, pageStartedAt: number, timers: ReloadTimers, reload: () => void): () => void {
  if (plan.kind === 'none') return () => undefined;
  if (plan.kind === 'period') {
    const handle = timers.setTimeout(reload, plan.ms);
    return () => timers.clearTimeout(handle);
  }
  const handle = timers.setInterval(() => {
    if (!reloadTimeDue(new Date(timers.now()), new Date(pageStartedAt), plan.time)) return;
    timers.clearInterval(handle);
    reload();
  }, kReloadCheckMs);
  return () => timers.clearInterval(handle);
}
