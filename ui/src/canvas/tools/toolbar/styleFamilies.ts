// The quick style toolbar's fields: which ones a component type offers, what each shows when the
// record holds nothing, and how a typed value is kept in range.
import type { ComponentRecord } from '../../model';
import { hasRole } from '../../symbol';

export type StyleField =
  | 'textColor'
  | 'backgroundColor'
  | 'strokeColor'
  | 'strokeWidth'
  | 'fontFamily'
  | 'fontSize'
  | 'fontWeight'
  | 'textAlign';

export const isTextType = (type: string) => hasRole(type, 'toolbarText');
export const isShapeType = (type: string) => hasRole(type, 'basicShape');
export const isPipeStyleType = (type: string) => type.startsWith('Pipe');
export const isLineStyleType = (type: string) => isPipeStyleType(type) || hasRole(type, 'strokeLine');
export const isSymbolStyleType = (type: string) => type.startsWith('Symbol') && type !== 'SymbolText';

// The fields in the order the bar shows them.
export function toolbarFields(type: string): StyleField[] {
  const text = isTextType(type);
  const shape = isShapeType(type);
  const symbol = isSymbolStyleType(type);
  const fields: StyleField[] = [];
  if (text) fields.push('textColor');
  if (shape || symbol || isPipeStyleType(type)) fields.push('backgroundColor');
  if (shape || symbol || isLineStyleType(type)) fields.push('strokeColor', 'strokeWidth');
  if (text) fields.push('fontFamily', 'fontSize', 'fontWeight', 'textAlign');
  return fields;
}

export const kFontFamilies: ReadonlyArray<{ label: string; value: string }> = [
  { label: 'Inter', value: 'Inter, sans-serif' },
  { label: 'Noto Sans KR', value: "'Noto Sans KR', sans-serif" },
  { label: 'Monospace', value: "'Courier New', monospace" },
  { label: 'Roboto', value: "'Roboto', sans-serif" },
  { label: 'Serif', value: "'Georgia', serif" },
];

// Labels are dictionary keys.
export const kFontWeights: ReadonlyArray<{ key: string; value: number }> = [
  { key: 'editToolbar.weight.light', value: 300 },
  { key: 'editToolbar.weight.normal', value: 400 },
  { key: 'editToolbar.weight.medium', value: 500 },
  { key: 'editToolbar.weight.semibold', value: 600 },
  { key: 'editToolbar.weight.bold', value: 700 },
  { key: 'editToolbar.weight.black', value: 900 },
];

export const kTextAligns: ReadonlyArray<{ key: string; value: 'left' | 'center' | 'right' }> = [
  { key: 'editToolbar.align.left', value: 'left' },
  { key: 'editToolbar.align.center', value: 'center' },
  { key: 'editToolbar.align.right', value: 'right' },
];

export const kStrokeWidthRange = { min: 0, max: 20 } as const;
export const kFontSizeRange = { min: 8, max: 200 } as const;

export function defaultFontSize(type: string): number {
  if (type === 'PageTitle') return 32;
  if (type === 'ValueBox') return 30;
  return 14;
}

// What a field shows when the component's style holds no value for it.
export function fieldDefault(type: string, field: StyleField): string | number {
  switch (field) {
    case 'textColor':
      return '#ffffff';
    case 'backgroundColor':
      return isPipeStyleType(type) ? '#94a3b8' : 'transparent';
    case 'strokeColor':
      return isShapeType(type) || (isLineStyleType(type) && !isPipeStyleType(type)) ? '#000000' : '#94a3b8';
    case 'strokeWidth':
      return 2;
    case 'fontFamily':
      return kFontFamilies[0]!.value;
    case 'fontSize':
      return defaultFontSize(type);
    case 'fontWeight':
      return 500;
    case 'textAlign':
      return 'center';
  }
}

function styleOf(component: ComponentRecord): Record<string, unknown> {
  const style = (component as { style?: unknown }).style;
  return style && typeof style === 'object' ? (style as Record<string, unknown>) : {};
}

export function fieldValue(component: ComponentRecord, field: StyleField): string | number {
  const held = styleOf(component)[field];
  return typeof held === 'string' || (typeof held === 'number' && Number.isFinite(held)) ? held : fieldDefault(component.type, field);
}

const clamp = (n: number, min: number, max: number) => Math.min(max, Math.max(min, n));

// A typed thickness: a non-number becomes 0.
export function parseStrokeWidth(text: string): number {
  const n = Number.parseFloat(text);
  return Number.isFinite(n) ? clamp(n, kStrokeWidthRange.min, kStrokeWidthRange.max) : 0;
}

// A typed size: a non-number falls back to the type's default.
export function parseFontSize(text: string, type: string): number {
  const n = Number.parseFloat(text);
  return Number.isFinite(n) ? clamp(n, kFontSizeRange.min, kFontSizeRange.max) : defaultFontSize(type);
}

// A colour input holds #rrggbb only; anything else (transparent, names) shows as black.
export function colourInputValue(value: string | number): string {
  return typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value) ? value.toLowerCase() : '#000000';
}

// The copy of a component with one style value changed; the background is the fill colour too.
export function withStyle(component: ComponentRecord, field: StyleField, value: string | number): ComponentRecord {
  const next: ComponentRecord = { ...component, style: { ...styleOf(component), [field]: value } } as ComponentRecord;
  if (field === 'backgroundColor') (next as Record<string, unknown>).color = value;
  return next;
}
