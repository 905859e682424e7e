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
