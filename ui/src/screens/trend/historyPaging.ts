// Reading a whole range through the history route, which keeps the oldest limit x ids samples
// of its answer: an answer that fills the limit is followed by one from its last time on.
import type { HistoryPoint } from '../../api/history';
import { localTimeMs } from '../../kit/timeText';
import { queryTime } from './trendRanges';

export const kMaxRangeSamples = 2_000_000;

export type FetchPage = (start: string, end: string, limit: number) => Promise<HistoryPoint[] | null>;

export interface PagedHistory {
  rows: HistoryPoint[];
  cut: boolean; // the total bound was reached before the range's end
}

const sampleCount = (row: HistoryPoint) => Object.keys(row).length - (Object.hasOwn(row, 'time') ? 1 : 0);

// The last time of an answer that filled its limit may hold only part of its samples; the
// next answer starts at that time and its first row is merged into the kept one.
// Null when an answer fails.
export async function fetchRange(fetchPage: FetchPage, ids: number, start: string, end: string, limit: number, maxSamples = kMaxRangeSamples): Promise<PagedHistory | null> {
  const rows: HistoryPoint[] = [];
  let total = 0;
  let from = start;
  for (;;) {
    const page = await fetchPage(from, end, limit);
    // A failed answer, first or later, empties the chart as a failed query does.
    if (!page) return null;
    let samples = 0;
    for (const row of page) samples += sampleCount(row);
    let i = 0;
    const last = rows[rows.length - 1];
    if (last && page.length > 0 && page[0]!.time === last.time) {
      total -= sampleCount(last);
      rows[rows.length - 1] = { ...last, ...page[0]! };
      total += sampleCount(rows[rows.length - 1]!);
      i = 1;
    }
    for (; i < page.length; i++) {
      rows.push(page[i]!);
      total += sampleCount(page[i]!);
    }
    const full = samples >= limit * Math.max(1, ids);
    if (!full || page.length === 0) return { rows, cut: false };
    if (total >= maxSamples) return { rows, cut: true };
    const lastTime = String(page[page.length - 1]!.time ?? '');
    if (lastTime === '') return { rows, cut: true };
    const next = lastTime.replace(' ', 'T');
    if (next !== from) {
      from = next;
      continue;
    }
    // An answer of one time only holds all of that time (a time has one sample per tag):
    // go on from the next second, the stored times' resolution.
    const ms = localTimeMs(lastTime);
    if (Number.isNaN(ms)) return { rows, cut: true };
    from = queryTime(new Date(ms + 1000));
  }
}
