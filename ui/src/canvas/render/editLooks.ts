// The values the edit drawings of the basic shapes, paths and texts use, put in the worker input's
// slots, so monitoring draws the component where and how editing showed it: the stroke from the
// component's colour or style.strokeColor, circles inside their box, texts without a background.
import { lineDash } from '../tools/pipes/lineStyle';
import { parseDecimal } from '../../polling/tagValues';
import { formatValue } from '../runtime/valueDisplay';
import type { MappingContext, WorkerInput } from './workerRecord';

type Rec = Record<string, unknown>;

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function rec(value: unknown): Rec {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Rec) : {};
}

function pageText(theme: unknown): string {
  return theme === 'light' ? '#000000' : '#ffffff';
}

function bold(weight: unknown): boolean {
  if (weight === 'bold' || weight === 'bolder') return true;
  const n = parseDecimal(weight);
  return n !== undefined && n >= 600;
}

function align(value: unknown): string {
  return value === 'left' || value === 'right' ? value : 'center';
}

function size(component: Rec): { w: number; h: number } {
  return { w: parseDecimal(component.width) ?? 40, h: parseDecimal(component.height) ?? 40 };
}

const kNone = { color: undefined, bgColor: undefined, borderColor: undefined, borderWidth: undefined };

function basicShape(component: Rec, type: string): Partial<WorkerInput> {
  const style = rec(component.style);
  const t = parseDecimal(component.strokeWidth) ?? parseDecimal(style.strokeWidth) ?? 2;
  const { w, h } = size(component);
  const own = parseDecimal(style.cornerRadius);
  const look: Partial<WorkerInput> = {
    ...kNone,
    fill: str(component.fill) ?? str(style.backgroundColor),
    stroke: str(component.color) ?? str(style.strokeColor) ?? '#000000',
    strokeWidth: t,
    cornerRadius: own !== undefined && own > 0 ? own : type === 'RoundRect' ? 8 : 0,
    dash: lineDash(style.lineType, t),
  };
  if (type === 'ShapeCircle' || type === 'ShapeEllipse') return { ...look, rx: w / 2, ry: h / 2 };
  if (type === 'Line') return { ...look, fill: undefined, points: [0, 0, w, h] };
  return look;
}

function genericShape(component: Rec): Partial<WorkerInput> {
  const style = rec(component.style);
  const pick = (key: string, styleKey = key) => component[key] ?? style[styleKey];
  const { w, h } = size(component);
  const circle = component.shapeType === 'circle';
  return {
    ...kNone,
    fill: str(pick('fill', 'backgroundColor')) ?? str(style.fill) ?? 'gray',
    stroke: str(pick('stroke', 'strokeColor')) ?? str(style.stroke),
    strokeWidth: parseDecimal(pick('strokeWidth')) ?? 0,
    cornerRadius: parseDecimal(pick('cornerRadius')) ?? 0,
    ...(circle ? { rx: Math.min(w, h) / 2, ry: Math.min(w, h) / 2 } : {}),
  };
}

function path(component: Rec): Partial<WorkerInput> {
  const style = rec(component.style);
  return {
    ...kNone,
    fill: str(component.fill) ?? str(style.backgroundColor),
    stroke: str(component.color) ?? str(component.stroke) ?? str(style.strokeColor) ?? '#000000',
    strokeWidth: parseDecimal(component.strokeWidth) ?? parseDecimal(style.strokeWidth) ?? 2,
  };
}

function text(component: Rec, type: string, context: MappingContext): Partial<WorkerInput> {
  const style = rec(component.style);
  const { h } = size(component);
  const family = str(style.fontFamily) ?? 'Inter, sans-serif';
  const weight = bold(style.fontWeight) ? 'bold' : 'normal';
  const common = { ...kNone, fill: undefined, stroke: undefined, strokeWidth: 0, fontFamily: family, fontWeight: weight, textAlign: align(style.textAlign) };
  if (type === 'Title')
    return {
      ...common,
      label: str(component.text) ?? str(component.label) ?? '',
      textColor: str(style.textColor) ?? str(component.color) ?? '#38bdf8',
      fontSize: parseDecimal(style.fontSize) ?? parseDecimal(component.fontSize) ?? Math.min(32, 0.7 * h),
      fontWeight: 'bold',
      textAlign: 'center',
    };
  if (type === 'Label')
    return {
      ...common,
      label: str(component.text) ?? str(component.label) ?? '',
      textColor: str(style.textColor) ?? str(component.color) ?? pageText(context.theme),
      fontSize: parseDecimal(style.fontSize) ?? parseDecimal(component.fontSize) ?? 12,
    };
  if (type === 'ValueBox') {
    const dark = context.theme !== 'light' && context.theme !== 'cyber';
    let colour = str(style.textColor) ?? pageText(context.theme);
    if (dark && (colour.toLowerCase() === '#000000' || colour.toLowerCase() === '#1e293b')) colour = '#ffffff';
    const bg = str(style.backgroundColor);
    const background = bg !== undefined && bg.toLowerCase() !== 'transparent' ? bg : undefined;
    const outline = background !== undefined || dark;
    const valTag = str(rec(component.tags).val);
    const unit = str(style.unit) ?? str(component.unit) ?? (valTag && context.tagUnit ? context.tagUnit(valTag) : undefined);
    return {
      ...common,
      // The component's own value until a tag gives one, as the main canvas shows it; the caption
      // under the box is the canvas's.
      label: formatValue(component.val ?? 0, style.decimals),
      unit,
      textColor: colour,
      fontSize: Number(style.fontSize) > 0 ? Number(style.fontSize) : 20,
      fontFamily: str(style.fontFamily) ?? "'Inter', monospace",
      fontWeight: style.fontWeight === undefined || style.fontWeight === null || style.fontWeight === '' || bold(style.fontWeight) ? 'bold' : 'normal',
      bgColor: outline ? (background ?? 'rgba(0,0,0,0)') : undefined,
      borderColor: outline ? 'rgba(255,255,255,0.2)' : undefined,
      borderWidth: outline ? 1 : undefined,
      cornerRadius: outline ? 4 : 0,
    };
  }
  return {
    ...common,
    label: str(component.text) ?? str(component.label) ?? 'Text',
    textColor: str(style.textColor) ?? str(component.fill) ?? str(component.color) ?? pageText(context.theme),
    fontSize: parseDecimal(style.fontSize) ?? parseDecimal(component.fontSize) ?? 20,
  };
}

export function editLook(component: Rec, input: WorkerInput, context: MappingContext): Partial<WorkerInput> {
  switch (input.type) {
    case 'ShapeRect':
    case 'RoundRect':
    case 'ShapeCircle':
    case 'ShapeEllipse':
    case 'Line':
      return basicShape(component, input.type);
    case 'SymbolShape':
      return genericShape(component);
    case 'ShapePath':
      return path(component);
    case 'Text':
    case 'SymbolText':
    case 'Title':
    case 'Label':
    case 'ValueBox':
      return text(component, input.type, context);
    default:
      return {};
  }
}
