// Stroke, fill, dashes and animation of the basic shapes, paths and generic shapes.
import { lineDash } from '../../canvas/tools/pipes/lineStyle';
import { parseDecimal } from '../../polling/tagValues';

type Rec = Record<string, unknown>;

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function styleOf(comp: Rec): Rec {
  return comp.style !== null && typeof comp.style === 'object' ? (comp.style as Rec) : {};
}

export interface ShapePaint {
  stroke: string;
  strokeWidth: number;
  fill: string | undefined;
  gradient: [string, string] | undefined;
  dash: number[] | undefined;
}

export function shapePaint(comp: Rec): ShapePaint {
  const style = styleOf(comp);
  const strokeWidth = parseDecimal(comp.strokeWidth) ?? parseDecimal(style.strokeWidth) ?? 2;
  return {
    stroke: str(comp.color) ?? str(style.strokeColor) ?? '#000000',
    strokeWidth,
    fill: str(comp.fill) ?? str(style.backgroundColor),
    gradient: style.useGradient === true ? [str(style.gradientStart) ?? '#3b82f6', str(style.gradientEnd) ?? '#ef4444'] : undefined,
    dash: lineDash(style.lineType, strokeWidth),
  };
}

// A zero radius counts as unset.
export function cornerRadiusOf(comp: Rec, type: string): number {
  const own = parseDecimal(styleOf(comp).cornerRadius);
  if (own !== undefined && own > 0) return own;
  return type === 'RoundRect' ? 8 : 0;
}

export type ShapeAnimation = 'borderRing' | 'blink' | 'none';

export function shapeAnimation(comp: Rec): ShapeAnimation {
  const kind = (comp.animations as Rec | null | undefined)?.type;
  return kind === 'borderRing' || kind === 'blink' ? kind : 'none';
}

// Not while editing; with a val tag only while it runs.
export function shapeActive(comp: Rec, isEditMode: boolean, val: unknown): boolean {
  if (isEditMode) return false;
  const tag = (comp.tags as Rec | null | undefined)?.val;
  if (typeof tag !== 'string' || tag.trim() === '') return true;
  const n = parseDecimal(val);
  return n !== undefined && n > 0;
}

export interface BorderRing {
  colour: string;
  width: number;
  dash: [number, number];
  opacity: number;
}

export function borderRing(comp: Rec, t: number): BorderRing {
  const colour = str((comp.animations as Rec | null | undefined)?.ringColor) ?? '#10b981';
  return { colour, width: Math.max(3, t + 2), dash: [Math.max(12, 4.5 * t), Math.max(12, 3.5 * t)], opacity: 0.85 };
}

export const kRingStep = -1.5;

export function shapeBlinkOpacity(now: number): number {
  return Math.floor(now / 500) % 2 === 0 ? 1 : 0.3;
}

export interface PathPaint {
  fill: string | undefined;
  stroke: string;
  strokeWidth: number;
}

// The style opacity is the canvas's: it applies it to every component's group.
export function pathPaint(comp: Rec): PathPaint {
  const style = styleOf(comp);
  return {
    fill: str(comp.fill) ?? str(style.backgroundColor),
    stroke: str(comp.color) ?? str(comp.stroke) ?? str(style.strokeColor) ?? '#000000',
    strokeWidth: parseDecimal(comp.strokeWidth) ?? parseDecimal(style.strokeWidth) ?? 2,
  };
}

export interface GenericShape {
  circle: boolean;
  fill: string;
  stroke: string | undefined;
  strokeWidth: number;
  cornerRadius: number;
  opacity: number;
  shadowColor: string | undefined;
}

// The record's setting, else the style's.
export function genericShape(comp: Rec): GenericShape {
  const style = styleOf(comp);
  const pick = (key: string, styleKey = key) => comp[key] ?? style[styleKey];
  return {
    circle: comp.shapeType === 'circle',
    fill: str(pick('fill', 'backgroundColor')) ?? str(style.fill) ?? 'gray',
    stroke: str(pick('stroke', 'strokeColor')) ?? str(style.stroke),
    strokeWidth: parseDecimal(pick('strokeWidth')) ?? 0,
    cornerRadius: parseDecimal(pick('cornerRadius')) ?? 0,
    // The style's opacity is applied by the canvas to the whole component.
    opacity: parseDecimal(comp.opacity) ?? 1,
    shadowColor: str(pick('shadowColor')),
  };
}
