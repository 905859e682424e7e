import { describe, expect, it } from 'vitest';

import { localTimeMs as storedTimeMs } from '../../../../src/kit/timeText';
import { checkCustom, customBounds, csvFileName, pointLabel, presetFields, queryTime, rangeWindow, timeTicks, type Preset } from '../../../../src/screens/trend/trendRanges';

const at = (y: number, m: number, d: number, h = 0, mi = 0, s = 0) => new Date(y, m - 1, d, h, mi, s);

describe('range windows', () => {
  const now = at(2025, 3, 1, 0, 30, 5);
  it.each([
    ['1h', '2025-02-28T23:30:05', 1000],
    ['1d', '2025-02-28T00:30:05', 10000],
    ['1m', '2025-01-30T00:30:05', 50000],
    ['1y', '2025-01-01T00:00:00', 100000],
  ] as const)('%s starts at %s with limit %d', (range, start, limit) => {
    expect(rangeWindow(range, now)).toEqual({ start, end: '2025-03-01T00:30:05', limit });
  });

  it('this year on 1 January starts at midnight', () => {
    expect(rangeWindow('1y', at(2026, 1, 1, 0, 0, 7))?.start).toBe('2026-01-01T00:00:00');
  });

  it('a custom end without seconds covers its minute', () => {
    expect(rangeWindow('custom', now, { start: '2025-02-01T00:00', end: '2025-02-01T23:59' })).toEqual({
      start: '2025-02-01T00:00:00',
      end: '2025-02-01T23:59:59',
      limit: 200000,
    });
    expect(customBounds('2025-02-01T00:00', '2025-02-01T12:00:30')?.end).toBe('2025-02-01T12:00:30');
    expect(rangeWindow('custom', now)).toBeNull();
  });

  it('writes bounds with leading zeros', () => {
    expect(queryTime(at(2025, 1, 2, 3, 4, 5))).toBe('2025-01-02T03:04:05');
  });
});

describe('presets', () => {
  const cases: [string, Date, Preset, string, string][] = [
    ['a Sunday: this week began six days before', at(2025, 3, 9, 15), 'thisWeek', '2025-03-03T00:00', '2025-03-09T23:59'],
    ['a Sunday: last week', at(2025, 3, 9, 15), 'lastWeek', '2025-02-24T00:00', '2025-03-02T23:59'],
    ['a Monday: this week', at(2025, 3, 10, 1), 'thisWeek', '2025-03-10T00:00', '2025-03-16T23:59'],
    ['today', at(2025, 3, 9, 15), 'today', '2025-03-09T00:00', '2025-03-09T23:59'],
    ['yesterday over a month end', at(2025, 3, 1, 8), 'yesterday', '2025-02-28T00:00', '2025-02-28T23:59'],
    ['this month of February', at(2024, 2, 10), 'thisMonth', '2024-02-01T00:00', '2024-02-29T23:59'],
    ['last month on 31 March', at(2025, 3, 31), 'lastMonth', '2025-02-01T00:00', '2025-02-28T23:59'],
    ['last month on 1 January', at(2026, 1, 1, 9), 'lastMonth', '2025-12-01T00:00', '2025-12-31T23:59'],
    ['yesterday on 1 January', at(2026, 1, 1, 9), 'yesterday', '2025-12-31T00:00', '2025-12-31T23:59'],
    ['last 7 days on 1 January', at(2026, 1, 1, 9), 'last7', '2025-12-26T00:00', '2026-01-01T23:59'],
    ['last 30 days', at(2025, 3, 1, 9), 'last30', '2025-01-31T00:00', '2025-03-01T23:59'],
  ];
  it.each(cases)('%s', (_name, now, preset, start, end) => {
    expect(presetFields(preset, now)).toEqual({ start, end });
  });
});

describe('custom checks', () => {
  it.each([
    ['', '2025-01-02T00:00', 'missing'],
    ['2025-01-02T00:00', '', 'missing'],
    ['2025-01-02T00:00', '2025-01-01T00:00', 'order'],
    ['2025-01-02T00:00', '2025-01-02T00:00', 'order'],
    ['2025-01-01T00:00', '2026-01-01T00:00', 'ok'],
    ['2024-01-01T00:00', '2025-01-01T00:00', 'tooLong'],
    ['2025-01-01T00:00', '2025-01-31T23:59', 'ok'],
  ])('%s .. %s is %s', (start, end, outcome) => {
    expect(checkCustom(start, end)).toBe(outcome);
  });
});

describe('labels and times', () => {
  const ms = at(2025, 3, 5, 7, 8).getTime();
  it.each([
    ['1h', '07:08'],
    ['1d', '07:08'],
    ['1m', '3/5'],
    ['1y', '3/5'],
    ['custom', '3/5 07:08'],
  ] as const)('%s labels %s', (range, label) => {
    expect(pointLabel(range, ms)).toBe(label);
  });
  it('reads stored times as local time', () => {
    expect(storedTimeMs('2025-03-05 07:08:00')).toBe(ms);
    expect(storedTimeMs('garbage')).toBeNaN();
  });
  it('names the CSV file by the clock', () => {
    expect(csvFileName(at(2025, 3, 5, 7, 8))).toBe('trend_20250305_0708.csv');
  });
});

describe('time axis labels', () => {
  const at = (text: string) => new Date(text).getTime();
  it.each([
    ['1h', '2026-03-05T10:00:10', '2026-03-05T10:03:40', ['10:01', '10:02', '10:03']],
    ['1h', '2026-03-05T10:00:10', '2026-03-05T10:59:50', ['10:10', '10:20', '10:30', '10:40', '10:50']],
    ['1h', '2026-03-05T10:00:10', '2026-03-05T10:00:50', ['10:00']],
    ['1d', '2026-03-04T11:20:00', '2026-03-05T11:20:00', ['12:00', '18:00', '00:00', '06:00']],
    ['1m', '2026-03-05T01:00:00', '2026-03-05T23:00:00', ['3/5']],
    ['1m', '2026-02-03T10:00:00', '2026-03-05T10:00:00', ['2/4', '2/11', '2/18', '2/25', '3/4']],
    ['custom', '2026-03-05T00:00:00', '2026-03-07T00:00:00', ['3/5 00:00', '3/5 12:00', '3/6 00:00', '3/6 12:00', '3/7 00:00']],
  ] as const)('%s from %s to %s: %j, none repeated', (range, from, to, want) => {
    const labels = timeTicks(range, at(from), at(to)).map((ms) => pointLabel(range, ms));
    expect(labels).toEqual(want);
    expect(new Set(labels).size).toBe(labels.length);
  });
});
