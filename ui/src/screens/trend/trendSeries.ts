// Fetched history rows as columns per pen: the outlier rule, the statistics of a visible span,
// and the decimation that draws at most a bounded number of points per pen.
import type { HistoryPoint } from '../../api/history';
import { localTimeMs } from '../../kit/timeText';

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
  count: number;
  timeAt: (i: number) => number; // ms, local reading of row i's stored time, read when first asked
  timeText: (i: number) => string; // the stored time text of row i
  values: Float64Array[]; // per pen: the drawn value, NaN where missing or an outlier
  outliers: Int8Array[]; // per pen: 1 above, -1 below, 0 none
  outlierCount: number[]; // per pen: how many rows are marked
  full: PenStats[]; // per pen: the statistics over every row, gathered while building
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
    if (t.length < 16) return localTimeMs(t);
    const key = ((digits(t, 0, 4) * 100 + digits(t, 5, 2)) * 100 + digits(t, 8, 2)) * 100 + digits(t, 11, 2);
    if (Number.isNaN(key)) return localTimeMs(t);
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
// in one task. Times are read only for the rows that are drawn or labelled.
export function seriesBuilder(rows: readonly HistoryPoint[], keys: readonly string[], ranges: readonly PenRange[]) {
  const n = rows.length;
  const readTime = timeReader();
  const timeText = (i: number) => {
    const time = rows[i]?.time;
    return typeof time === 'string' ? time : String(time ?? '');
  };
  // Read again on every call: only the drawn and labelled rows are asked for.
  const timeAt = (i: number) => (i >= 0 && i < n ? readTime(timeText(i)) : Number.NaN);
  // Every slot is written by the steps, NaN where missing or an outlier.
  const values = keys.map(() => new Float64Array(n));
  const outliers = keys.map(() => new Int8Array(n));
  const bounds = ranges.map((r) => ({ r, hasAny: r.min !== '' || r.max !== '' }));
  const sums = keys.map(() => ({ min: Infinity, max: -Infinity, sum: 0, count: 0, current: null as number | null }));
  const outlierCount = keys.map(() => 0);
  const series: Series = { count: n, timeAt, timeText, values, outliers, outlierCount, full: [], rows };
  let next = 0;
  // Row by row, every pen of a row at once: each row object is visited once.
  const pens = keys.length;
  const step = (count: number): boolean => {
    const end = Math.min(n, next + count);
    for (let i = next; i < end; i++) {
      const row = rows[i]!;
      for (let p = 0; p < pens; p++) {
        const v = row[keys[p]!];
        if (typeof v !== 'number' || !Number.isFinite(v)) {
          values[p]![i] = Number.NaN;
          continue;
        }
        const b = bounds[p]!;
        if (b.hasAny && isOutlier(v, b.r)) {
          values[p]![i] = Number.NaN;
          outliers[p]![i] = v > Number(b.r.max) ? 1 : -1;
          outlierCount[p]!++;
          continue;
        }
        values[p]![i] = v;
        const acc = sums[p]!;
        if (v < acc.min) acc.min = v;
        if (v > acc.max) acc.max = v;
        acc.sum += v;
        acc.count++;
        acc.current = v;
      }
    }
    next = end;
    if (next < n) return false;
    series.full = sums.map((a) => (a.count === 0 ? { min: 0, max: 0, avg: 0, current: null, count: 0 } : { min: a.min, max: a.max, avg: a.sum / a.count, current: a.current, count: a.count }));
    return true;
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

// Every pen's statistics over rows from..to; over all rows the build gathered them already.
export function spanStats(series: Series, from: number, to: number): PenStats[] {
  if (from === 0 && to === series.count - 1) return series.full;
  return series.values.map((v) => penStats(v, from, Math.max(from - 1, to)));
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

// The first, smallest and largest sample of values s..e into picks; false when all are missing.
// Called for every bucket and pen, so it is compiled early.
function bucketPicks(values: Float64Array, s: number, e: number, picks: Int32Array): boolean {
  let i = s;
  while (i <= e && values[i]! !== values[i]!) i++;
  if (i > e) return false;
  let lo = i;
  let hi = i;
  let min = values[i]!;
  let max = min;
  picks[0] = i;
  for (i++; i <= e; i++) {
    const v = values[i]!;
    if (v < min) {
      min = v;
      lo = i;
    } else if (v > max) {
      max = v;
      hi = i;
    }
  }
  picks[1] = lo;
  picks[2] = hi;
  return true;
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
  const valueKeys = pens.map((p) => `v${p}`);
  // Outlier marks first: few, merged into the value rows by index at the end.
  const marks = new Map<number, Record<string, number>>();
  pens.forEach((p) => {
    if (series.outlierCount[p] === 0) return;
    const flags = series.outliers[p]!;
    for (const i of outlierMarks(flags, from, to, maxPoints)) {
      const mark = marks.get(i) ?? {};
      mark[`o${p}`] = flags[i]!;
      marks.set(i, mark);
    }
  });
  const indices: number[] = [];
  const out: ChartRow[] = [];
  const push = (i: number, row: ChartRow) => {
    indices.push(i);
    out.push(row);
  };
  if (n <= maxPoints) {
    const byIndex = new Map<number, ChartRow>();
    pens.forEach((p, k) => {
      const values = series.values[p]!;
      for (const i of decimateIndices(values, from, to, maxPoints)) {
        let row = byIndex.get(i);
        if (!row) byIndex.set(i, (row = { t: series.timeAt(i) } as ChartRow));
        row[valueKeys[k]!] = values[i]!;
      }
    });
    for (const i of [...byIndex.keys()].sort((a, b) => a - b)) push(i, byIndex.get(i)!);
  } else {
    const buckets = Math.max(1, Math.floor(maxPoints / 3));
    const size = n / buckets;
    const slots = [0, 0, 0];
    const slotRows: (ChartRow | undefined)[] = [undefined, undefined, undefined];
    const picks = new Int32Array(3);
    for (let b = 0; b < buckets; b++) {
      const s = from + Math.floor(b * size);
      const e = Math.min(to, from + Math.floor((b + 1) * size) - 1);
      const third = Math.max(1, Math.floor((e - s + 1) / 3));
      slots[0] = s;
      slots[1] = Math.min(e, s + third);
      slots[2] = Math.min(e, s + 2 * third);
      slotRows[0] = slotRows[1] = slotRows[2] = undefined;
      const rowAt = (k: number): ChartRow => {
        // Slots of a short bucket can fall on one row.
        const j = slots.indexOf(slots[k]!);
        return (slotRows[j] ??= { t: series.timeAt(slots[j]!) } as ChartRow);
      };
      for (let k = 0; k < pens.length; k++) {
        const values = series.values[pens[k]!]!;
        if (!bucketPicks(values, s, e, picks)) continue;
        // The first sample, then the smallest and the largest in the order they came.
        const [first, lo, hi] = picks;
        const key = valueKeys[k]!;
        rowAt(0)[key] = values[first!]!;
        const a = Math.min(lo!, hi!);
        const c = Math.max(lo!, hi!);
        let slot = 1;
        if (a !== first) rowAt(slot++)[key] = values[a]!;
        if (c !== first && c !== a) rowAt(slot)[key] = values[c]!;
      }
      for (let j = 0; j < 3; j++) if (slotRows[j] !== undefined && slots.indexOf(slots[j]!) === j) push(slots[j]!, slotRows[j]!);
    }
  }
  if (marks.size === 0) return out;
  // Merge the marks in by row index: onto a value row of the same index, else as a row of their own.
  const merged: ChartRow[] = [];
  const markIndices = [...marks.keys()].sort((a, b) => a - b);
  let m = 0;
  for (let r = 0; r < out.length; r++) {
    while (m < markIndices.length && markIndices[m]! < indices[r]!) {
      const i = markIndices[m++]!;
      merged.push({ t: series.timeAt(i), ...marks.get(i)! } as ChartRow);
    }
    if (m < markIndices.length && markIndices[m] === indices[r]) Object.assign(out[r]!, marks.get(markIndices[m++]!)!);
    merged.push(out[r]!);
  }
  for (; m < markIndices.length; m++) merged.push({ t: series.timeAt(markIndices[m]!), ...marks.get(markIndices[m]!)! } as ChartRow);
  return merged;
}

// The Y domain of a group: the entered bounds, else the drawn values with 5 % room.
export function yDomain(rows: readonly ChartRow[], pens: readonly number[], minText: string, maxText: string): [number, number] {
  const fixedMin = minText.trim() !== '' && Number.isFinite(Number(minText)) ? Number(minText) : null;
  const fixedMax = maxText.trim() !== '' && Number.isFinite(Number(maxText)) ? Number(maxText) : null;
  let lo = Infinity;
  let hi = -Infinity;
  const keys = pens.map((p) => `v${p}`);
  for (const row of rows)
    for (const key of keys) {
      const v = row[key];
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
