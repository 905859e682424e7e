// The dial gauge: range, needle angle (0° up, -120° .. +120°) and title.
function num(value: unknown, fallback: number): number {
  if (typeof value === 'number' && Number.isFinite(value)) return value;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    if (Number.isFinite(n)) return n;
  }
  return fallback;
}

export interface GaugeRange {
  min: number;
  max: number;
}

export function gaugeRange(comp: Record<string, unknown>): GaugeRange {
  return { min: num(comp.min, 0), max: num(comp.max, 10) };
}

export function gaugeValue(value: unknown): number {
  return Math.round(num(value, 0) * 10) / 10;
}

export function gaugeFraction(value: unknown, range: GaugeRange): number {
  const f = (gaugeValue(value) - range.min) / Math.max(0.1, range.max - range.min);
  return Math.min(1, Math.max(0, f));
}

export function needleAngle(value: unknown, range: GaugeRange): number {
  return -120 + 240 * gaugeFraction(value, range);
}

export const kTickFractions = [0, 0.25, 0.5, 0.75, 1] as const;

export function scaleNumbers(range: GaugeRange): string[] {
  return [range.min, (range.min + range.max) / 2, range.max].map((v) => v.toFixed(0));
}

export function gaugeTitle(label: unknown): string {
  const text = typeof label === 'string' ? label.replace(/_\d+$/, '') : '';
  return text.trim() !== '' ? text : 'Pressure';
}

export function gaugeUnit(unit: unknown): string {
  return typeof unit === 'string' && unit !== '' ? unit : 'bar';
}
