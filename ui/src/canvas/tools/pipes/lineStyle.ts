// How line-like components and connected pipes are stroked: the dash of a line type, the colour,
// the width and the optional horizontal gradient.
export type LineType = 'solid' | 'dashed' | 'longDash' | 'dotted' | 'dashDot' | 'dashDotDot';

// Dash lengths as multiples of the stroke width.
const kDashFactors: Record<LineType, readonly number[]> = {
  solid: [],
  dashed: [2, 1.5],
  longDash: [4, 2],
  dotted: [0.5, 1],
  dashDot: [3, 1, 0.5, 1],
  dashDotDot: [3, 1, 0.5, 1, 0.5, 1],
};

// The dash of a line type at stroke width t; undefined is a solid line (unknown types too).
export function lineDash(lineType: unknown, t: number): number[] | undefined {
  const factors = typeof lineType === 'string' && Object.hasOwn(kDashFactors, lineType) ? kDashFactors[lineType as LineType] : [];
  return factors.length === 0 ? undefined : factors.map((f) => f * t);
}

export const kPipeStrokeColour = '#94a3b8';
export const kLineStrokeColour = '#000000';
export const kGradientStart = '#3b82f6';
export const kGradientEnd = '#ef4444';

export interface LineLike {
  type?: unknown;
  color?: unknown;
  style?: Record<string, unknown> | null;
}

function isPipeName(type: unknown): boolean {
  return typeof type === 'string' && type.includes('Pipe');
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function positive(value: unknown): number | undefined {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) && n > 0 ? n : undefined;
}

export function strokeColour(item: LineLike): string {
  return text(item.style?.strokeColor) ?? text(item.color) ?? (isPipeName(item.type) ? kPipeStrokeColour : kLineStrokeColour);
}

export function strokeWidth(item: LineLike): number {
  const own = positive(item.style?.strokeWidth);
  if (own !== undefined) return own;
  if (item.type === 'Arrow') return 2;
  return isPipeName(item.type) ? 6 : 2;
}

export interface Gradient {
  start: string;
  end: string;
}

export function strokeGradient(item: LineLike): Gradient | undefined {
  if (item.style?.useGradient !== true) return undefined;
  return { start: text(item.style.gradientStart) ?? kGradientStart, end: text(item.style.gradientEnd) ?? kGradientEnd };
}

export interface LineStroke {
  colour: string;
  width: number;
  dash: number[] | undefined;
  gradient: Gradient | undefined;
}

export function lineStroke(item: LineLike): LineStroke {
  const width = strokeWidth(item);
  return { colour: strokeColour(item), width, dash: lineDash(item.style?.lineType, width), gradient: strokeGradient(item) };
}
