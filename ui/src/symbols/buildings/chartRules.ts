// The outdoor-temperature compensation charts: the reset chart's four values and its line, and the
// compensation graph's curve and the set-point read off it.
import { parseDecimal } from '../../polling/tagValues';

export const kResetDefaults = { x1: -10, x2: 15, y1: 55, y2: 45 } as const;
export type ResetRole = keyof typeof kResetDefaults;
export type ResetValues = Record<ResetRole, number>;

// Each value is its bound tag's reading; an unbound tag (or one that reads no number) keeps the default.
export function resetValues(tags: Record<string, unknown> | null | undefined, read: (tagId: string) => unknown): ResetValues {
  const out = { ...kResetDefaults } as ResetValues;
  for (const role of Object.keys(kResetDefaults) as ResetRole[]) {
    const id = tags?.[role];
    if (typeof id !== 'string' || id.trim() === '') continue;
    const n = parseDecimal(read(id));
    if (n !== undefined) out[role] = n;
  }
  return out;
}

export interface Plot {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface ResetLine {
  points: number[];
  // Where x1 and x2 and y1 and y2 sit on the plot.
  px1: number;
  px2: number;
  py1: number;
  py2: number;
}

// Both axes treat a zero span as 1, so equal temperatures still give a drawable line.
function span(a: number, b: number): number {
  return b - a === 0 ? 1 : b - a;
}

// From the left edge at y1 to (x1, y1), down to (x2, y2), flat to the right edge. x1..x2 spans the
// middle 60 % of the plot; the supply temperatures get 15 % margin above and below.
export function resetLine(v: ResetValues, plot: Plot): ResetLine {
  const sx = span(v.x1, v.x2);
  const px = (x: number) => plot.left + plot.width * 0.2 + ((x - v.x1) / sx) * plot.width * 0.6;
  const lo = Math.min(v.y1, v.y2);
  const hi = Math.max(v.y1, v.y2);
  const sy = span(lo, hi);
  const yMin = lo - 0.15 * sy;
  const yMax = hi + 0.15 * sy;
  const py = (y: number) => plot.top + plot.height - ((y - yMin) / (yMax - yMin)) * plot.height;
  const px1 = px(v.x1);
  const px2 = px(v.x2);
  const py1 = py(v.y1);
  const py2 = py(v.y2);
  return { points: [plot.left, py1, px1, py1, px2, py2, plot.left + plot.width, py2], px1, px2, py1, py2 };
}

// The compensation graph's curve: supply temperature at each outdoor temperature.
export const kCompCurve: ReadonlyArray<readonly [number, number]> = [
  [-20, 80],
  [-10, 65],
  [0, 52],
  [10, 40],
  [20, 25],
];
export const kCompMissingOutdoor = 5;

// The set-point on the drawn curve: linear between its points, flat beyond its ends, within 25..80.
export function compSetpoint(outdoor: number): number {
  const first = kCompCurve[0]!;
  const last = kCompCurve[kCompCurve.length - 1]!;
  let value: number;
  if (!Number.isFinite(outdoor) || outdoor <= first[0]) value = Number.isNaN(outdoor) ? compSetpoint(kCompMissingOutdoor) : first[1];
  else if (outdoor >= last[0]) value = last[1];
  else {
    let i = 0;
    while (outdoor > kCompCurve[i + 1]![0]) i += 1;
    const [ta, sa] = kCompCurve[i]!;
    const [tb, sb] = kCompCurve[i + 1]!;
    value = sa + ((outdoor - ta) / (tb - ta)) * (sb - sa);
  }
  return Math.min(80, Math.max(25, value));
}

export function compOutdoor(val: unknown): number {
  return parseDecimal(val) ?? kCompMissingOutdoor;
}

// The readout beside the marker: outdoor temperature, "° → ", set-point and "°".
export function compReadout(outdoor: number, setpoint: number): string {
  return `${outdoor.toFixed(1)}° → ${setpoint.toFixed(1)}°`;
}
