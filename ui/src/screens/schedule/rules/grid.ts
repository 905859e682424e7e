// The weekly grid: 7 days (Sunday first) by 48 half-hour slots, and what is read from and done to it.
import { two } from '../../../kit/timeText';

export const kDays = 7;
export const kSlots = 48;

export type Grid = boolean[][];

export function emptyGrid(): Grid {
  return Array.from({ length: kDays }, () => Array<boolean>(kSlots).fill(false));
}

export function cloneGrid(grid: Grid): Grid {
  return grid.map((row) => row.slice());
}

// A loaded grid whose first row does not have 48 slots is not a grid of ours.
export function normalizeGrid(value: unknown): Grid {
  if (!Array.isArray(value) || !Array.isArray(value[0]) || value[0].length !== kSlots) return emptyGrid();
  return Array.from({ length: kDays }, (_, d) => {
    const row = Array.isArray(value[d]) ? (value[d] as unknown[]) : [];
    return Array.from({ length: kSlots }, (_, s) => row[s] === true);
  });
}

// "HH:MM" of a slot boundary; 48 is the end of the day, "24:00".
export function slotTime(slot: number): string {
  const hours = Math.floor(slot / 2);
  return `${two(hours)}:${slot % 2 === 0 ? '00' : '30'}`;
}

// Slot of a "HH:MM" text: 2 x hour + minute / 30 rounded down; undefined when unreadable.
export function timeSlot(text: string): number | undefined {
  const m = /^(\d{1,2}):(\d{2})$/.exec(text.trim());
  if (!m) return undefined;
  const hours = Number(m[1]);
  const minutes = Number(m[2]);
  if (hours > 24 || minutes > 59 || (hours === 24 && minutes > 0)) return undefined;
  return hours * 2 + Math.floor(minutes / 30);
}

export interface Run {
  day: number;
  start: number; // first on-slot
  end: number; // one past the last on-slot (48 = the day's end)
}

export function runsOfDay(grid: Grid, day: number): Run[] {
  const runs: Run[] = [];
  const row = grid[day] ?? [];
  let start = -1;
  for (let s = 0; s <= kSlots; s += 1) {
    const on = s < kSlots && row[s] === true;
    if (on && start < 0) start = s;
    if (!on && start >= 0) {
      runs.push({ day, start, end: s });
      start = -1;
    }
  }
  return runs;
}

export function allRuns(grid: Grid): Run[] {
  return Array.from({ length: kDays }, (_, d) => runsOfDay(grid, d)).flat();
}

export function onSlots(grid: Grid, day?: number): number {
  const rows = day === undefined ? grid : [grid[day] ?? []];
  return rows.reduce((n, row) => n + row.filter((v) => v).length, 0);
}

// On-hours, one decimal.
export function onHours(grid: Grid, day?: number): string {
  return (onSlots(grid, day) * 0.5).toFixed(1);
}

export function anyOn(grid: Grid, day: number): boolean {
  return (grid[day] ?? []).some((v) => v);
}

function setSlots(grid: Grid, day: number, from: number, to: number, value: boolean): void {
  for (let s = from; s < to; s += 1) grid[day]![s] = value;
}

// Quick add / release: slots a to b - 1 on every chosen day, over midnight when a > b; a = b: nothing.
export function quickApply(grid: Grid, startText: string, endText: string, days: readonly boolean[], value: boolean): Grid | undefined {
  const a = timeSlot(startText);
  const b = timeSlot(endText);
  if (a === undefined || b === undefined || a === b) return undefined;
  const next = cloneGrid(grid);
  for (let d = 0; d < kDays; d += 1) {
    if (!days[d]) continue;
    if (a < b) setSlots(next, d, a, Math.min(b, kSlots), value);
    else {
      setSlots(next, d, a, kSlots, value);
      setSlots(next, d, 0, b, value);
    }
  }
  return next;
}

// The time fields of a run being edited: the end at midnight reads "23:59", as a time field
// cannot hold "24:00".
export function runFieldTimes(run: Run): { start: string; end: string } {
  return { start: slotTime(run.start), end: run.end >= kSlots ? '23:59' : slotTime(run.end) };
}

export type RunEdit = { grid: Grid } | { error: 'order' | 'invalid' };

// Replaces a run by the edited times; an end of "00:00" or "23:59" is the day's end.
export function editRun(grid: Grid, run: Run, startText: string, endText: string): RunEdit {
  const start = timeSlot(startText);
  const trimmed = endText.trim();
  const end = trimmed === '00:00' || trimmed === '23:59' ? kSlots : timeSlot(endText);
  if (start === undefined || end === undefined) return { error: 'invalid' };
  if (start >= end) return { error: 'order' };
  const next = cloneGrid(grid);
  setSlots(next, run.day, run.start, run.end, false);
  setSlots(next, run.day, start, end, true);
  return { grid: next };
}

// Every day and slot of the rectangle between two cells.
export function fillRectangle(grid: Grid, a: { day: number; slot: number }, b: { day: number; slot: number }, value: boolean): Grid {
  const next = cloneGrid(grid);
  for (let d = Math.min(a.day, b.day); d <= Math.max(a.day, b.day); d += 1)
    for (let s = Math.min(a.slot, b.slot); s <= Math.max(a.slot, b.slot); s += 1) next[d]![s] = value;
  return next;
}
