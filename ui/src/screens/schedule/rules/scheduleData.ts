// The data of one schedule as the screen edits and stores it; fields it does not know are kept.
import { emptyGrid, normalizeGrid, type Grid } from './grid';

export interface ScheduleData {
  grid: Grid;
  effectiveStart: string;
  effectiveEnd: string;
  excludeWeekend: boolean;
  excludeHoliday: boolean;
  inverted: boolean;
  activeValue: number;
  inactiveValue: number;
  [field: string]: unknown;
}

export function blankData(): ScheduleData {
  return { grid: emptyGrid(), effectiveStart: '', effectiveEnd: '', excludeWeekend: false, excludeHoliday: false, inverted: false, activeValue: 1, inactiveValue: 0 };
}

function numberOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

// The validity dates are kept as loaded: the screen has no field for them.
export function dataFromStored(value: unknown): ScheduleData {
  const d = value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  return {
    ...d,
    grid: normalizeGrid(d.grid),
    effectiveStart: typeof d.effectiveStart === 'string' ? d.effectiveStart : '',
    effectiveEnd: typeof d.effectiveEnd === 'string' ? d.effectiveEnd : '',
    excludeWeekend: d.excludeWeekend === true,
    excludeHoliday: d.excludeHoliday === true,
    inverted: d.inverted === true,
    activeValue: numberOr(d.activeValue, 1),
    inactiveValue: numberOr(d.inactiveValue, 0),
  };
}

const kValueTypes = new Set(['AI', 'AO', 'VA', 'AD']);

export function showsValueFields(tagType: string | undefined): boolean {
  return tagType !== undefined && kValueTypes.has(tagType);
}

// Typed text as a decimal number; not a number: 0.
export function parseValueField(text: string): number {
  const n = parseFloat(text);
  return Number.isFinite(n) ? n : 0;
}

export function isEnabled(schedule: { enabled?: unknown }): boolean {
  return schedule.enabled !== false;
}
