// One editable field of a property tab: where it writes, how it is entered, its range and its
// default; and reading and writing a path of the working copy.
import type { ComponentRecord } from '../../../canvas/model';
import type { NumericRule } from './numericField';

export type FieldKind = 'number' | 'color' | 'select' | 'check' | 'text' | 'image' | 'page';

export interface FieldOption {
  value: string | number;
  // Dictionary key of the option's text; without one the value is shown.
  key?: string;
}

export interface FieldSpec {
  id: string;
  // "style.fontSize", "label", "config.rows" ...
  path: string;
  kind: FieldKind;
  // Dictionary key of the caption: "props.f." + id unless given.
  caption?: string;
  // Further paths written with the same value.
  also?: readonly string[];
  def?: unknown;
  min?: number;
  max?: number;
  step?: number;
  options?: readonly FieldOption[];
  // A colour that offers "투명" ("transparent").
  transparent?: boolean;
  // A colour whose "선없음" sets this path (its width) to 0.
  noLine?: string;
  // A colour with a reset to this value.
  reset?: string;
  numeric?: NumericRule;
  placeholderKey?: string;
}

export const captionKey = (f: FieldSpec) => f.caption ?? `props.f.${f.id}`;

export function getPath(record: Record<string, unknown>, path: string): unknown {
  let at: unknown = record;
  for (const part of path.split('.')) {
    if (!at || typeof at !== 'object') return undefined;
    at = (at as Record<string, unknown>)[part];
  }
  return at;
}

// A new record with the value at path (undefined deletes the key); untouched branches are shared.
export function setPath<T extends Record<string, unknown>>(record: T, path: string, value: unknown): T {
  const [head, ...rest] = path.split('.');
  const out: Record<string, unknown> = { ...record };
  if (rest.length === 0) {
    if (value === undefined) delete out[head!];
    else out[head!] = value;
    return out as T;
  }
  const child = out[head!];
  out[head!] = setPath(child && typeof child === 'object' && !Array.isArray(child) ? (child as Record<string, unknown>) : {}, rest.join('.'), value);
  return out as T;
}

export function writeField(copy: ComponentRecord, field: FieldSpec, value: unknown): ComponentRecord {
  let next = setPath(copy, field.path, value);
  for (const path of field.also ?? []) next = setPath(next, path, value);
  return next;
}

export function fieldValue(copy: ComponentRecord, field: FieldSpec): unknown {
  const value = getPath(copy, field.path);
  return value === undefined || value === null || value === '' ? field.def : value;
}

export const opts = (...values: Array<string | number>): FieldOption[] => values.map((value) => ({ value }));
export const keyed = (prefix: string, ...values: string[]): FieldOption[] => values.map((value) => ({ value, key: `${prefix}.${value}` }));
