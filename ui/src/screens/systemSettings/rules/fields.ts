// The ranges and defaults of the settings dialog's number fields. The unattended-operation timers
// read stored values through the same rules, so a value from a project file is held to the ranges
// the dialog allows.

export const kRefreshHoursMin = 1;
export const kRefreshHoursMax = 24;
export const kRefreshHoursDefault = 3;
export const kIdleMinutesMin = 1;
export const kIdleMinutesMax = 60;
export const kIdleMinutesDefault = 10;
export const kIntervalSecondsMin = 5;
export const kIntervalSecondsMax = 300;
export const kIntervalSecondsDefault = 60;

function numberOf(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value === 'string' && value.trim() !== '') return Number(value);
  return Number.NaN;
}

export function clampRefreshHours(hours: number): number {
  return Math.min(kRefreshHoursMax, Math.max(kRefreshHoursMin, hours));
}

// The refresh-hours field: a non-number becomes 3, the rest is held to 1..24.
export function refreshHoursFrom(entry: unknown): number {
  const n = numberOf(entry);
  return Number.isFinite(n) ? clampRefreshHours(n) : kRefreshHoursDefault;
}

// The idle-minutes field: empty or invalid becomes 10, at least 1.
export function idleMinutesFrom(entry: unknown): number {
  const n = Math.trunc(numberOf(entry));
  return Number.isFinite(n) ? Math.max(kIdleMinutesMin, n) : kIdleMinutesDefault;
}

// The interval field: invalid becomes 60, at least 5.
export function intervalSecondsFrom(entry: unknown): number {
  const n = Math.trunc(numberOf(entry));
  return Number.isFinite(n) ? Math.max(kIntervalSecondsMin, n) : kIntervalSecondsDefault;
}

// Turning operation mode on with no schedule at all gives it the 3-hour reload.
export function hoursOnOperationMode(turningOn: boolean, refreshTime: string, refreshHours: number): number | undefined {
  return turningOn && refreshTime === '' && !(refreshHours > 0) ? kRefreshHoursDefault : undefined;
}
