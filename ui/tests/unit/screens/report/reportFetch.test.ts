import { describe, expect, it } from 'vitest';

import type { HistoryPoint } from '../../../../src/api/history';
import { fetchReportHistory, HistoryAnswerError } from '../../../../src/screens/report/reportFetch';

// A back end over sorted raw samples: the oldest limit x ids of [start, end], pivoted.
function backEnd(samples: { time: string; id: string; value: number }[]) {
  const asked: string[] = [];
  const page = async (ids: readonly string[], start: string, end: string, limit: number): Promise<HistoryPoint[]> => {
    asked.push(start);
    const s = start.replace('T', ' ');
    const e = end.replace('T', ' ');
    const rows = samples.filter((x) => ids.includes(x.id) && x.time >= s && x.time <= e).slice(0, limit * ids.length);
    const map = new Map<string, HistoryPoint>();
    for (const r of rows) map.set(r.time, { ...(map.get(r.time) ?? { time: r.time }), [r.id]: r.value });
    return [...map.values()];
  };
  return { page, asked };
}

const time = (i: number) => `2026-12-17 ${String(Math.floor(i / 60)).padStart(2, '0')}:${String(i % 60).padStart(2, '0')}:00`;

describe('paging past the back end\'s limit', () => {
  it('an answer that fills the limit is followed from its last time, merging that time', async () => {
    // Two tags, but B is missing at minute 2, so the cut of the first answer falls inside minute 3.
    const samples = [];
    for (let i = 0; i < 10; i++) {
      samples.push({ time: time(i), id: 'A', value: i });
      if (i !== 2) samples.push({ time: time(i), id: 'B', value: 100 + i });
    }
    const { page, asked } = backEnd(samples);
    const got = await fetchReportHistory(page, ['A', 'B'], '2026-12-17T00:00:00', '2026-12-17T23:59:59', { limit: 3 });
    expect(got.cut).toBe(false);
    expect(got.points.map((p) => p.time)).toEqual(Array.from({ length: 10 }, (_, i) => time(i)));
    expect(got.points[3]).toEqual({ time: time(3), A: 3, B: 103 });
    expect(got.points[9]).toEqual({ time: time(9), A: 9, B: 109 });
    expect(asked[0]).toBe('2026-12-17T00:00:00');
    expect(asked[1]).toBe('2026-12-17T00:03:00');
  });

  it.each([
    [10, 100, false, 10],
    [10, 4, true, 4],
  ])('%d samples with a bound of %d: cut %s', async (n, bound, cut, atLeast) => {
    const samples = Array.from({ length: n }, (_, i) => ({ time: time(i), id: 'A', value: i }));
    const { page } = backEnd(samples);
    const got = await fetchReportHistory(page, ['A'], '2026-12-17T00:00:00', '2026-12-17T23:59:59', { limit: 2, bound });
    expect(got.cut).toBe(cut);
    expect(got.points.length).toBeGreaterThanOrEqual(atLeast);
    if (!cut) expect(got.points.map((p) => p.A)).toEqual(samples.map((s) => s.value));
  });

  it('an answer that is not a success fails the whole read', async () => {
    await expect(fetchReportHistory(async () => null, ['A'], 's', 'e')).rejects.toBeInstanceOf(HistoryAnswerError);
  });
});
