import { describe, expect, it } from 'vitest';

import type { HistoryPoint } from '../../../../src/api/history';
import { fetchRange } from '../../../../src/screens/trend/historyPaging';

// A store answering as the history route does: the oldest limit x ids samples from start on.
function store(samples: { time: string; id: string; value: number }[], ids: string[]) {
  const calls: string[] = [];
  const fetchPage = async (start: string, end: string, limit: number): Promise<HistoryPoint[]> => {
    calls.push(start);
    const s = start.replace('T', ' ');
    const e = end.replace('T', ' ');
    const kept = samples.filter((x) => ids.includes(x.id) && x.time >= s && x.time <= e).sort((a, b) => (a.time < b.time ? -1 : a.time > b.time ? 1 : 0)).slice(0, limit * ids.length);
    const map = new Map<string, HistoryPoint>();
    for (const x of kept) {
      const row = map.get(x.time) ?? { time: x.time };
      row[x.id] = x.value;
      map.set(x.time, row);
    }
    return [...map.values()];
  };
  return { fetchPage, calls };
}

const t = (n: number) => `2025-01-01 00:${String(Math.floor(n / 60)).padStart(2, '0')}:${String(n % 60).padStart(2, '0')}`;

describe('paging', () => {
  it('reads on past the limit and merges the boundary time', async () => {
    // A and B at every second; B's sample at each time sorts after A's, so a cut splits a time.
    const samples = Array.from({ length: 25 }, (_, n) => [
      { time: t(n), id: 'A', value: n },
      { time: t(n), id: 'B', value: 100 + n },
    ]).flat();
    const { fetchPage, calls } = store(samples, ['A', 'B']);
    const got = await fetchRange(fetchPage, 2, '2025-01-01T00:00:00', '2025-01-01T00:59:59', 5);
    expect(got?.cut).toBe(false);
    expect(got?.rows.length).toBe(25);
    expect(got?.rows.every((r, n) => r.time === t(n) && r.A === n && r.B === 100 + n)).toBe(true);
    expect(calls.length).toBeGreaterThan(2);
    expect(calls[1]).toBe('2025-01-01T00:00:04');
  });

  it('merges a boundary time split between two answers', async () => {
    const samples = [
      { time: t(0), id: 'A', value: 1 },
      { time: t(1), id: 'A', value: 2 },
      { time: t(1), id: 'B', value: 3 },
      { time: t(2), id: 'B', value: 4 },
    ];
    // limit 1 x 2 ids: the first answer holds t0 A and t1 A only.
    const { fetchPage } = store(samples, ['A', 'B']);
    const got = await fetchRange(fetchPage, 2, '2025-01-01T00:00:00', '2025-01-01T00:00:59', 1);
    expect(got?.rows).toEqual([
      { time: t(0), A: 1 },
      { time: t(1), A: 2, B: 3 },
      { time: t(2), B: 4 },
    ]);
  });

  it('stops at the total bound and says so', async () => {
    const samples = Array.from({ length: 100 }, (_, n) => ({ time: t(n), id: 'A', value: n }));
    const { fetchPage } = store(samples, ['A']);
    const got = await fetchRange(fetchPage, 1, '2025-01-01T00:00:00', '2025-01-01T00:59:59', 10, 30);
    expect(got?.cut).toBe(true);
    expect(got?.rows.length).toBeGreaterThanOrEqual(30);
    expect(got?.rows.length).toBeLessThan(100);
  });

  it('an answer short of the limit ends the reading; a failure gives null', async () => {
    const { fetchPage, calls } = store([{ time: t(0), id: 'A', value: 1 }], ['A']);
    expect((await fetchRange(fetchPage, 1, '2025-01-01T00:00:00', '2025-01-01T00:59:59', 10))?.rows.length).toBe(1);
    expect(calls.length).toBe(1);
    expect(await fetchRange(async () => null, 1, 'a', 'b', 10)).toBeNull();
    let calls2 = 0;
    const failsLater = async () => (++calls2 === 1 ? [{ time: t(0), A: 1 }] : null);
    expect(await fetchRange(failsLater, 1, '2025-01-01T00:00:00', '2025-01-01T00:59:59', 1)).toBeNull();
  });
});
