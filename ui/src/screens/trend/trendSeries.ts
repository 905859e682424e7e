// Fetched history rows as columns per pen: the outlier rule, the statistics of a visible span,
// and the decimation that draws at most a bounded number of points per pen.
import type { HistoryPoint } from '../../api/history';
import { storedTimeMs } from './trendRanges';

export const kMaxPointsPerPen = 2000;

export interface PenRange {
  min: string;
  max: string;
}

// Whether a value is left out of the line: beyond 20 % of the span outside a full range, or
// above 1.5 x the maximum when only the maximum is set.
export function isOutlier(value: number, range: PenRange): boolean {
  const hasMin = range.min !== '' && Number.isFinite(Number(range.min));
  const hasMax = range.max !== '' && Number.isFinite(Number(range.max));
  if (hasMin && hasMax) {
    const lo = Number(range.min);
    const hi = Number(range.max);
    const span = hi - lo;
    return value < lo - 0.2 * span || value > hi + 0.2 * span;
  }
  if (hasMax) return value > 1.5 * Number(range.max);
  return false;
}

export interface Series {
  times: Float64Array; // ms, local reading of each row's stored time
  timeTexts: string[]; // the stored time text of each row
  values: Float64Array[]; // per pen: the drawn value, NaN where missing or an outlier
  outliers: Int8Array[]; // per pen: 1 above, -1 below, 0 none
  rows: readonly HistoryPoint[]; // as recorded, for the CSV
}

const digits = (t: string, at: number, count: number) => {
  let v = 0;
  for (let i = at; i < at + count; i++) {
    const c = t.charCodeAt(i) - 48;
    if (c < 0 || c > 9) return Number.NaN;
    v = v * 10 + c;
  }
  return v;
};

// Stored times read as local time, fast: the hour's start is computed once per hour of rows,
// minutes and seconds are added to it (a month of rows at 10 s is 250,000 times).
function timeReader(): (t: string) => number {
  let hourKey = -1;
  let hourMs = Number.NaN;
  return (t) => {
    if (t.length < 16) return storedTimeMs(t);
    const key = ((digits(t, 0, 4) * 100 + digits(t, 5, 2)) * 100 + digits(t, 8, 2)) * 100 + digits(t, 11, 2);
    if (Number.isNaN(key)) return storedTimeMs(t);
    if (key !== hourKey) {
      hourKey = key;
      hourMs = new Date(digits(t, 0, 4), digits(t, 5, 2) - 1, digits(t, 8, 2), digits(t, 11, 2)).getTime();
    }
    const sec = t.length >= 19 ? digits(t, 17, 2) : 0;
    return hourMs + (digits(t, 14, 2) * 60 + sec) * 1000;
  };
}

export function buildSeries(rows: readonly HistoryPoint[], keys: readonly string[], ranges: readonly PenRange[]): Series {
  const builder = seriesBuilder(rows, keys, ranges);
  while (!builder.step(rows.length));
  return builder.series;
}

// The same work in steps of a number of rows, so that a month of rows does not hold the page
// in one task.
export function seriesBuilder(rows: readonly HistoryPoint[], keys: readonly string[], ranges: readonly PenRange[]) {
  const n = rows.length;
  const readTime = timeReader();
  const times = new Float64Array(n);
  const timeTexts: string[] = Array.from({ length: n }, () => '');
  const values = keys.map(() => new Float64Array(n).fill(Number.NaN));
  const outliers = keys.map(() => new Int8Array(n));
  const bounds = ranges.map((r) => ({ r, hasAny: r.min !== '' || r.max !== '' }));
  const series: Series = { times, timeTexts, values, outliers, rows };
  let next = 0;
  // Pen by pen over each step's rows: one typed column at a time stays in the cache.
  const step = (count: number): boolean => {
    const end = Math.min(n, next + count);
    for (let i = next; i < end; i++) {
      const time = rows[i]!.time;
      const t = typeof time === 'string' ? time : String(time ?? '');
      timeTexts[i] = t;
      times[i] = readTime(t);
    }
    for (let p = 0; p < keys.length; p++) {
      const key = keys[p]!;
      const column = values[p]!;
      const flags = outliers[p]!;
      const b = bounds[p]!;
      for (let i = next; i < end; i++) {
        const v = rows[i]![key];
        if (typeof v !== 'number' || !Number.isFinite(v)) continue;
        if (b.hasAny && isOutlier(v, b.r)) flags[i] = v > Number(b.r.max) ? 1 : -1;
        else column[i] = v;
      }
    }
    next = end;
    return next >= n;
  };
  return { series, step };
}

export interface PenStats {
  min: number;
  max: number;
  avg: number;
  current: number | null;
  count: number;
}

// Over every drawn sample of rows from..to (inclusive); outliers count in none of them.
export function penStats(values: Float64Array, from: number, to: number): PenStats {
  let min = Infinity;
  let max = -Infinity;
  let sum = 0;
  let count = 0;
  let current: number | null = null;
  for (let i = from; i <= to; i++) {
    const v = values[i]!;
    if (Number.isNaN(v)) continue;
    if (v < min) min = v;
    if (v > max) max = v;
    sum += v;
    count++;
    current = v;
  }
  if (count === 0) return { min: 0, max: 0, avg: 0, current: null, count: 0 };
  return { min, max, avg: sum / count, current, count };
}

// Row indices drawn for one pen over from..to: per bucket its first, smallest and largest
// sample, so a one-sample spike is always drawn. Indices ascend.
export function decimateIndices(values: Float64Array, from: number, to: number, maxPoints = kMaxPointsPerPen): number[] {
  const out: number[] = [];
  const n = to - from + 1;
  if (n <= 0) return out;
  if (n <= maxPoints) {
    for (let i = from; i <= to; i++) if (!Number.isNaN(values[i]!)) out.push(i);
    return out;
  }
  const buckets = Math.max(1, Math.floor(maxPoints / 3));
  const size = n / buckets;
  for (let b = 0; b < buckets; b++) {
    const s = from + Math.floor(b * size);
    const e = Math.min(to, from + Math.floor((b + 1) * size) - 1);
    let first = -1;
    let lo = -1;
    let hi = -1;
    for (let i = s; i <= e; i++) {
      const v = values[i]!;
      if (Number.isNaN(v)) continue;
      if (first < 0) first = lo = hi = i;
      else {
        if (v < values[lo]!) lo = i;
        if (v > values[hi]!) hi = i;
      }
    }
    if (first < 0) continue;
    out.push(first);
    if (lo !== first && hi !== first) out.push(...(lo < hi ? [lo, hi] : [hi, lo]));
    else if (lo !== first) out.push(lo);
    else if (hi !== first) out.push(hi);
  }
  return out;
}

// One outlier mark per bucket and side, over from..to.
export function outlierMarks(flags: Int8Array, from: number, to: number, maxPoints = kMaxPointsPerPen): number[] {
  const out: number[] = [];
  const n = to - from + 1;
  if (n <= 0) return out;
  const buckets = Math.min(n, Math.max(1, Math.floor(maxPoints / 2)));
  const size = n / buckets;
  for (let b = 0; b < buckets; b++) {
    const s = from + Math.floor(b * size);
    const e = Math.min(to, from + Math.floor((b + 1) * size) - 1);
    let up = -1;
    let down = -1;
    for (let i = s; i <= e && (up < 0 || down < 0); i++) {
      if (flags[i] === 1 && up < 0) up = i;
      else if (flags[i] === -1 && down < 0) down = i;
    }
    if (up >= 0) out.push(up);
    if (down >= 0) out.push(down);
  }
  return out;
}

// A chart row: the time (ms) and, per pen index p, "v<p>" for a drawn value and "o<p>" for an
// outlier mark (1 above, -1 below).
export type ChartRow = { t: number } & Record<string, number>;

// The rows handed to the chart for the pens drawn in one group, over rows from..to. Past
// maxPoints the pens share one bucket grid: each bucket gives at most three rows, at its first
// sample and at its thirds, holding every pen's first value and its smallest and largest in the
// order they came, so a peak is drawn within its bucket and the chart walks one row set for all
// pens instead of one per pen.
export function chartRows(series: Series, pens: readonly number[], from: number, to: number, maxPoints = kMaxPointsPerPen): ChartRow[] {
  const n = to - from + 1;
  const byIndex = new Map<number, ChartRow>();
  const at = (i: number) => {
    let row = byIndex.get(i);
    if (!row) {
      row = { t: series.times[i]! } as ChartRow;
      byIndex.set(i, row);
    }
    return row;
  };
  if (n <= maxPoints) {
    for (const p of pens) {
      const values = series.values[p]!;
      for (const i of decimateIndices(values, from, to, maxPoints)) at(i)[`v${p}`] = values[i]!;
    }
  } else {
    const buckets = Math.max(1, Math.floor(maxPoints / 3));
    const size = n / buckets;
    for (let b = 0; b < buckets; b++) {
      const s = from + Math.floor(b * size);
      const e = Math.min(to, from + Math.floor((b + 1) * size) - 1);
      const third = Math.max(1, Math.floor((e - s + 1) / 3));
      const slots = [s, Math.min(e, s + third), Math.min(e, s + 2 * third)];
      for (const p of pens) {
        const values = series.values[p]!;
        let first = -1;
        let lo = -1;
        let hi = -1;
        for (let i = s; i <= e; i++) {
          const v = values[i]!;
          if (Number.isNaN(v)) continue;
          if (first < 0) first = lo = hi = i;
          else {
            if (v < values[lo]!) lo = i;
            if (v > values[hi]!) hi = i;
          }
        }
        if (first < 0) continue;
        const picks = [first, ...[lo, hi].filter((i) => i !== first).sort((a, c) => a - c)].filter((i, k, all) => all.indexOf(i) === k);
        picks.forEach((i, k) => (at(slots[k]!)[`v${p}`] = values[i]!));
      }
    }
  }
  for (const p of pens) {
    const flags = series.outliers[p]!;
    for (const i of outlierMarks(flags, from, to, maxPoints)) at(i)[`o${p}`] = flags[i]!;
  }
  return [...byIndex.keys()].sort((a, b) => a - b).map((i) => byIndex.get(i)!);
}

// The Y domain of a group: the entered bounds, else the drawn values with 5 % room.
export function yDomain(rows: readonly ChartRow[], pens: readonly number[], minText: string, maxText: string): [number, number] {
  const fixedMin = minText.trim() !== '' && Number.isFinite(Number(minText)) ? Number(minText) : null;
  const fixedMax = maxText.trim() !== '' && Number.isFinite(Number(maxText)) ? Number(maxText) : null;
  let lo = Infinity;
  let hi = -Infinity;
  for (const row of rows)
    for (const p of pens) {
      const v = row[`v${p}`];
      if (v === undefined) continue;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  if (!Number.isFinite(lo)) {
    lo = 0;
    hi = 1;
  }
  const room = hi > lo ? (hi - lo) * 0.05 : Math.abs(hi) * 0.05 || 1;
  const min = fixedMin ?? lo - room;
  const max = fixedMax ?? hi + room;
  return min < max ? [min, max] : [min, min + 1];
}
