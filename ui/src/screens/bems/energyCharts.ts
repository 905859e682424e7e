// The year comparison polylines and the ring sectors of use by purpose.
import { kPurposes, type Purpose } from './energySummary';

export const kSeriesBox = { width: 400, height: 150 } as const;

export interface SeriesPoint {
  x: number;
  y: number;
}

export function seriesMax(a: readonly number[], b: readonly number[]): number {
  return Math.max(1, ...a, ...b);
}

// Point i at i x 400 / (n - 1); a single point stands at x = 0 instead of dividing by zero.
export function seriesPoints(values: readonly number[], max: number): SeriesPoint[] {
  if (values.length === 0) return [{ x: 0, y: 130 }, { x: 400, y: 130 }];
  const n = values.length;
  return values.map((v, i) => ({ x: n === 1 ? 0 : (i * kSeriesBox.width) / (n - 1), y: 140 - (v / max) * 130 }));
}

export function polylineText(points: readonly SeriesPoint[]): string {
  return points.map((p) => `${p.x},${p.y}`).join(' ');
}

// Without history rows the back end answers with fixed monthly shares of the month's total; such
// series are not measurements and are marked as samples.
const kStandInCurrent = [0.1, 0.2, 0.4, 0.3, 0.6, 0.8, 0.9, 1.0, 0, 0, 0, 0];
const kStandInPrevious = [0.12, 0.25, 0.35, 0.4, 0.5, 0.7, 0.85, 0.95, 0.8, 0.7, 0.5, 0.4];

export function isStandInSeries(total: number, currentYear: readonly number[], prevYear: readonly number[]): boolean {
  const follows = (values: readonly number[], shares: readonly number[]) =>
    values.length === shares.length && values.every((v, i) => Math.abs(v - total * shares[i]!) <= 1e-6 * Math.max(1, Math.abs(total)));
  return follows(currentYear, kStandInCurrent) && follows(prevYear, kStandInPrevious);
}

export const kEmptyRingColour = '#4b5563';

export interface RingSector {
  key: Purpose | 'empty';
  value: number;
  colour: string;
}

export function ringSectors(categories: Readonly<Record<Purpose, number>>): RingSector[] {
  const sectors = kPurposes.filter((p) => categories[p.key] > 0).map((p) => ({ key: p.key, value: categories[p.key], colour: p.colour }));
  return sectors.length > 0 ? sectors : [{ key: 'empty', value: 1, colour: kEmptyRingColour }];
}

export function shareText(value: number, total: number): string {
  return `${(total > 0 ? (value / total) * 100 : 0).toFixed(1)}%`;
}
