// The overview tab: counts, today's timeline and the weekly table, from the stored schedules.
import { anyOn, kSlots, normalizeGrid, onHours, runsOfDay, slotTime, type Grid } from './grid';
import { isEnabled } from './scheduleData';

export interface OverviewSchedule {
  id: string;
  data?: unknown;
  enabled?: boolean;
}

export interface Counts {
  total: number;
  active: number;
  inactive: number;
  today: number;
  tomorrow: number;
}

function gridOf(s: OverviewSchedule): Grid {
  return normalizeGrid((s.data as { grid?: unknown } | undefined)?.grid);
}

export function counts(list: readonly OverviewSchedule[], now: Date): Counts {
  const today = now.getDay();
  const tomorrow = (today + 1) % 7;
  const active = list.filter(isEnabled).length;
  return {
    total: list.length,
    active,
    inactive: list.length - active,
    today: list.filter((s) => anyOn(gridOf(s), today)).length,
    tomorrow: list.filter((s) => anyOn(gridOf(s), tomorrow)).length,
  };
}

export const kTimelineColours = ['#f97316', '#22c55e', '#3b82f6', '#a855f7', '#ec4899'] as const;
export const kDisabledColour = '#64748b';

export interface TimelineBar {
  id: string;
  colour: string;
  opacity: number;
  // Fractions of the width.
  runs: { left: number; width: number }[];
}

export function timelineBars(list: readonly OverviewSchedule[], now: Date): TimelineBar[] {
  const day = now.getDay();
  return list
    .filter((s) => anyOn(gridOf(s), day))
    .map((s, i) => {
      const on = isEnabled(s);
      return {
        id: s.id,
        colour: on ? kTimelineColours[i % kTimelineColours.length]! : kDisabledColour,
        opacity: on ? 1 : 0.6,
        runs: runsOfDay(gridOf(s), day).map((r) => ({ left: r.start / kSlots, width: (r.end - r.start) / kSlots })),
      };
    });
}

// The "실행중" marker's place across the day.
export function nowFraction(now: Date): number {
  return (60 * now.getHours() + now.getMinutes()) / 1440;
}

export const kHourMarks = ['00:00', '03:00', '06:00', '09:00', '12:00', '15:00', '18:00', '21:00', '24:00'];

export interface WeeklyRow {
  id: string;
  enabled: boolean;
  hours: string;
  days: string[][]; // per day its runs as "HH:MM~HH:MM"
}

export function weeklyRows(list: readonly OverviewSchedule[]): WeeklyRow[] {
  return list.map((s) => {
    const grid = gridOf(s);
    return {
      id: s.id,
      enabled: isEnabled(s),
      hours: onHours(grid),
      days: Array.from({ length: 7 }, (_, d) => runsOfDay(grid, d).map((r) => `${slotTime(r.start)}~${slotTime(r.end)}`)),
    };
  });
}
