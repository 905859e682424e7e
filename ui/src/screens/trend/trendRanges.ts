// The chart's time ranges: their query windows, row limits, point labels, the custom presets
// and the checks of a custom query. Pure functions of an injected "now".
import { localDateTime, localFieldTime, localHourMinute, two } from '../../kit/timeText';

export type TimeRange = '1h' | '1d' | '1m' | '1y' | 'custom';

export const kTimeRanges: readonly TimeRange[] = ['1h', '1d', '1m', '1y', 'custom'];

export const kRowLimit: Readonly<Record<TimeRange, number>> = { '1h': 1000, '1d': 10000, '1m': 50000, '1y': 100000, custom: 200000 };

export const kRangeIcon: Readonly<Record<TimeRange, string>> = { '1h': '⚡', '1d': '📅', '1m': '📊', '1y': '📈', custom: '🔧' };

export const kLiveRefreshMs = 30000;
export const kPresetQueryDelayMs = 50;

export function isTimeRange(value: unknown): value is TimeRange {
  return typeof value === 'string' && (kTimeRanges as readonly string[]).includes(value);
}

// "YYYY-MM-DDTHH:MM:SS" in local time, as the history route reads its bounds.
export const queryTime = (d: Date) => localDateTime(d, 'T');

const kFieldPattern = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/;

export function parseField(text: string): Date | null {
  const m = kFieldPattern.exec(text.trim());
  if (!m) return null;
  const d = new Date(+m[1]!, +m[2]! - 1, +m[3]!, +m[4]!, +m[5]!, m[6] ? +m[6] : 0);
  return Number.isNaN(d.getTime()) ? null : d;
}

// Query bounds of a custom range. A field without seconds is a whole minute: its end covers
// the minute through :59, so "23:59" keeps the samples of the day's last minute.
export function customBounds(start: string, end: string): { start: string; end: string } | null {
  const s = parseField(start);
  const e = parseField(end);
  if (!s || !e) return null;
  const endHasSeconds = /:\d{2}:\d{2}$/.test(end.trim());
  if (!endHasSeconds) e.setSeconds(59);
  return { start: queryTime(s), end: queryTime(e) };
}

export interface QueryWindow {
  start: string;
  end: string;
  limit: number;
}

export function rangeWindow(range: TimeRange, now: Date, custom?: { start: string; end: string }): QueryWindow | null {
  const limit = kRowLimit[range];
  const end = queryTime(now);
  switch (range) {
    case '1h':
      return { start: queryTime(new Date(now.getTime() - 3600_000)), end, limit };
    case '1d':
      return { start: queryTime(new Date(now.getTime() - 86400_000)), end, limit };
    case '1m':
      return { start: queryTime(new Date(now.getTime() - 30 * 86400_000)), end, limit };
    case '1y':
      return { start: queryTime(new Date(now.getFullYear(), 0, 1, 0, 0, 0)), end, limit };
    case 'custom': {
      const bounds = custom ? customBounds(custom.start, custom.end) : null;
      return bounds ? { ...bounds, limit } : null;
    }
  }
}

// The label of a point from its time (ms).
export function pointLabel(range: TimeRange, ms: number): string {
  const d = new Date(ms);
  const hm = localHourMinute(d);
  const md = `${d.getMonth() + 1}/${d.getDate()}`;
  if (range === '1h' || range === '1d') return hm;
  if (range === '1m' || range === '1y') return md;
  return `${md} ${hm}`;
}

// Where the time axis puts its labels: on whole steps of local time, so that no two labels read
// the same. A label names the minute (hour ranges) or the day (month and year ranges); a span
// shorter than one such step gets one label at its start.
const kMinuteStepsMin = [1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440, 2880, 10080, 20160, 43200];
const kDayStepsDays = [1, 2, 7, 14, 30, 61, 91];

export function timeTicks(range: TimeRange, t0: number, t1: number, most = 6): number[] {
  if (!(t1 > t0)) return [t0];
  const byDay = range === '1m' || range === '1y';
  const unitMs = byDay ? 86_400_000 : 60_000;
  const steps = byDay ? kDayStepsDays : kMinuteStepsMin;
  const span = (t1 - t0) / unitMs;
  const step = steps.find((s) => span / s < most) ?? steps[steps.length - 1]!;
  const at = new Date(t0);
  at.setSeconds(0, 0);
  if (byDay || step >= 1440) {
    at.setHours(0, 0);
  } else if (step >= 60) {
    at.setMinutes(0);
    at.setHours(Math.floor(at.getHours() / (step / 60)) * (step / 60));
  } else {
    at.setMinutes(Math.floor(at.getMinutes() / step) * step);
  }
  const ticks: number[] = [];
  // Local steps: days and hours by the calendar, so a change of summer time keeps them whole.
  const advance = () => {
    if (byDay) at.setDate(at.getDate() + step);
    else if (step >= 1440) at.setDate(at.getDate() + step / 1440);
    else at.setMinutes(at.getMinutes() + step);
  };
  // Days have no whole multiples to meet: they start at the first midnight in the span.
  if (byDay) while (at.getTime() < t0) at.setDate(at.getDate() + 1);
  while (at.getTime() < t0) advance();
  for (let guard = 0; at.getTime() <= t1 && guard < 1000; guard++) {
    ticks.push(at.getTime());
    advance();
  }
  return ticks.length > 0 ? ticks : [t0];
}

export type Preset = 'today' | 'yesterday' | 'thisWeek' | 'lastWeek' | 'thisMonth' | 'lastMonth' | 'last7' | 'last30';
export const kPresets: readonly Preset[] = ['today', 'yesterday', 'thisWeek', 'lastWeek', 'thisMonth', 'lastMonth', 'last7', 'last30'];

const dayAt = (y: number, m: number, d: number, h = 0, mi = 0) => new Date(y, m, d, h, mi, 0);

// A preset's two field values; weeks run Monday to Sunday.
export function presetFields(preset: Preset, now: Date): { start: string; end: string } {
  const y = now.getFullYear();
  const m = now.getMonth();
  const d = now.getDate();
  const span = (from: Date, to: Date) => ({ start: localFieldTime(from), end: localFieldTime(to) });
  const sinceMonday = (now.getDay() + 6) % 7;
  switch (preset) {
    case 'today':
      return span(dayAt(y, m, d), dayAt(y, m, d, 23, 59));
    case 'yesterday':
      return span(dayAt(y, m, d - 1), dayAt(y, m, d - 1, 23, 59));
    case 'thisWeek':
      return span(dayAt(y, m, d - sinceMonday), dayAt(y, m, d - sinceMonday + 6, 23, 59));
    case 'lastWeek':
      return span(dayAt(y, m, d - sinceMonday - 7), dayAt(y, m, d - sinceMonday - 1, 23, 59));
    case 'thisMonth':
      return span(dayAt(y, m, 1), dayAt(y, m + 1, 0, 23, 59));
    case 'lastMonth':
      return span(dayAt(y, m - 1, 1), dayAt(y, m, 0, 23, 59));
    case 'last7':
      return span(dayAt(y, m, d - 6), dayAt(y, m, d, 23, 59));
    case 'last30':
      return span(dayAt(y, m, d - 29), dayAt(y, m, d, 23, 59));
  }
}

export type CustomCheck = 'ok' | 'missing' | 'order' | 'tooLong';

// The checks of the " 조회" button (presets skip them).
export function checkCustom(start: string, end: string): CustomCheck {
  if (!start.trim() || !end.trim()) return 'missing';
  const s = parseField(start);
  const e = parseField(end);
  if (!s || !e) return 'missing';
  if (s.getTime() >= e.getTime()) return 'order';
  if (e.getTime() - s.getTime() > 365 * 86400_000) return 'tooLong';
  return 'ok';
}

export function csvFileName(d: Date): string {
  return `trend_${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}_${two(d.getHours())}${two(d.getMinutes())}.csv`;
}
