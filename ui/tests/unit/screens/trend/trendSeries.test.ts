import { describe, expect, it } from 'vitest';

import type { HistoryPoint } from '../../../../src/api/history';
import { buildSeries, chartRows, decimateIndices, isOutlier, penStats, spanStats } from '../../../../src/screens/trend/trendSeries';

describe('outlier rule', () => {
  it.each([
    [250, '0', '100', true],
    [115, '0', '100', false],
    [120, '0', '100', false],
    [-21, '0', '100', true],
    [-20, '0', '100', false],
    [151, '', '100', true],
    [150, '', '100', false],
    [-1000, '', '100', false],
    [1e9, '', '', false],
    [1e9, '5', '', false],
  ])('%d with range %s..%s is out: %s', (value, min, max, out) => {
    expect(isOutlier(value, { min, max })).toBe(out);
  });

  it('keeps outliers out of the line and the average, marks them, keeps the record', () => {
    const rows: HistoryPoint[] = [
      { time: '2025-01-01 00:00:00', A: 10 },
      { time: '2025-01-01 00:00:01', A: 250 },
      { time: '2025-01-01 00:00:02', A: 30 },
      { time: '2025-01-01 00:00:03', A: -50 },
    ];
    const s = buildSeries(rows, ['A'], [{ min: '0', max: '100' }]);
    expect(Array.from(s.outliers[0]!)).toEqual([0, 1, 0, -1]);
    expect(penStats(s.values[0]!, 0, 3)).toMatchObject({ min: 10, max: 30, avg: 20, current: 30, count: 2 });
    const drawn = chartRows(s, [0], 0, 3);
    expect(drawn.filter((r) => r.o0 !== undefined).map((r) => r.o0)).toEqual([1, -1]);
    expect(drawn.some((r) => r.v0 === 250)).toBe(false);
    expect(s.rows[1]!.A).toBe(250);
  });
});

const column = (values: number[]) => Float64Array.from(values);

describe('decimation', () => {
  it('a one-sample spike survives', () => {
    const values = Array.from({ length: 100000 }, (_, i) => Math.sin(i / 1000));
    values[54321] = 99;
    values[77777] = -99;
    const v = column(values);
    const kept = decimateIndices(v, 0, v.length - 1);
    expect(kept).toContain(54321);
    expect(kept).toContain(77777);
    expect(kept.length).toBeLessThanOrEqual(2000);
    expect([...kept].sort((a, b) => a - b)).toEqual(kept);
  });

  it('4500 rows give at most 2000 points per pen', () => {
    const rows: HistoryPoint[] = Array.from({ length: 4500 }, (_, i) => ({ time: `2025-01-01 00:${String(Math.floor(i / 60) % 60).padStart(2, '0')}:${String(i % 60).padStart(2, '0')}`, A: i % 7, B: (i * 13) % 11 }));
    const s = buildSeries(rows, ['A', 'B'], [{ min: '', max: '' }, { min: '', max: '' }]);
    const drawn = chartRows(s, [0, 1], 0, 4499);
    expect(drawn.filter((r) => r.v0 !== undefined).length).toBeLessThanOrEqual(2000);
    expect(drawn.filter((r) => r.v1 !== undefined).length).toBeLessThanOrEqual(2000);
  });

  it('is done again over a zoomed span', () => {
    const v = column(Array.from({ length: 10000 }, (_, i) => i));
    expect(decimateIndices(v, 9000, 9999)).toEqual(Array.from({ length: 1000 }, (_, i) => 9000 + i));
  });

  it('skips missing samples', () => {
    expect(decimateIndices(column([1, Number.NaN, 3]), 0, 2)).toEqual([0, 2]);
  });
});

describe('statistics', () => {
  it('are over every sample of the span, not the drawn ones', () => {
    const values = Array.from({ length: 9000 }, (_, i) => (i % 3 === 1 ? 10 : 0));
    const v = column(values);
    const s = penStats(v, 0, 8999);
    expect(s.avg).toBeCloseTo(10 / 3, 10);
    expect(s.max).toBe(10);
    expect(s.count).toBe(9000);
    expect(penStats(v, 3, 5)).toMatchObject({ min: 0, max: 10, count: 3 });
  });

  it('give zeros without a numeric value', () => {
    expect(penStats(column([Number.NaN]), 0, 0)).toEqual({ min: 0, max: 0, avg: 0, current: null, count: 0 });
  });
});

describe('chart rows past the point limit', () => {
  it('share one bucket grid for every pen and keep each pen\'s peaks', () => {
    const count = 100000;
    const rows: HistoryPoint[] = Array.from({ length: count }, (_, i) => ({ time: '2025-01-01 00:00:00', A: Math.sin(i / 997), B: Math.cos(i / 1291) }));
    const s = buildSeries(rows, ['A', 'B'], [{ min: '', max: '' }, { min: '', max: '' }]);
    s.values[0]![54321] = 99;
    s.values[1]![77777] = -99;
    const drawn = chartRows(s, [0, 1], 0, count - 1);
    expect(drawn.length).toBeLessThanOrEqual(2000);
    expect(drawn.some((r) => r.v0 === 99)).toBe(true);
    expect(drawn.some((r) => r.v1 === -99)).toBe(true);
    expect(drawn.filter((r) => r.v0 !== undefined && r.v1 !== undefined).length).toBeGreaterThan(drawn.length * 0.9);
  });
});

describe('the build', () => {
  const time = (i: number) => `2025-03-01 ${String(Math.floor(i / 3600)).padStart(2, '0')}:${String(Math.floor(i / 60) % 60).padStart(2, '0')}:${String(i % 60).padStart(2, '0')}`;
  const rows: HistoryPoint[] = Array.from({ length: 6000 }, (_, i) => ({ time: time(i), A: i % 500 === 7 ? 900 : (i % 13) - 6, B: i % 3 === 0 ? 'n/a' : i / 100 }));
  const ranges = [{ min: '-10', max: '10' }, { min: '', max: '' }];

  it('gathers the whole span\'s statistics as the span statistics would', () => {
    const s = buildSeries(rows, ['A', 'B'], ranges);
    const full = spanStats(s, 0, rows.length - 1);
    expect(full).toEqual(s.values.map((v) => penStats(v, 0, rows.length - 1)));
    expect(full[0]!.max).toBe(6);
    expect(full[1]!.count).toBe(4000);
    expect(spanStats(s, 10, 20)[0]).toEqual(penStats(s.values[0]!, 10, 20));
  });

  it('reads times as local time when asked, and merges outlier marks in time order past the limit', () => {
    const s = buildSeries(rows, ['A', 'B'], ranges);
    expect(s.timeAt(3725)).toBe(new Date(2025, 2, 1, 1, 2, 5).getTime());
    expect(s.timeText(3725)).toBe('2025-03-01 01:02:05');
    expect(s.outlierCount).toEqual([12, 0]);
    const drawn = chartRows(s, [0, 1], 0, rows.length - 1);
    const marked = drawn.filter((r) => r.o0 !== undefined).map((r) => r.t);
    expect(marked).toEqual(Array.from({ length: 12 }, (_, k) => s.timeAt(k * 500 + 7)));
    expect(drawn.map((r) => r.t)).toEqual([...drawn.map((r) => r.t)].sort((a, b) => a - b));
    expect(drawn.some((r) => r.v0 === 900)).toBe(false);
  });
});
