// The set-point entry: what its field shows, how its width divides, and what an entry applies.
import { parseDecimal } from '../../polling/tagValues';
import { str, styleOf } from '../foundation/boundValues';
import { controlTagOf } from './buttonLooks';

type Rec = Record<string, unknown>;

export const kDefaultDecimals = 1;
export const kDefaultButtonGap = 6;
const kMaxDecimals = 20;

// undefined: the default one decimal; null: an empty setting, the number shown as it is.
export function decimalsOf(comp: Rec): number | null {
  const raw = styleOf(comp).decimals;
  if (raw === undefined || raw === null) return kDefaultDecimals;
  if (typeof raw === 'string' && raw.trim() === '') return null;
  const n = parseDecimal(raw);
  if (n === undefined || !Number.isFinite(n)) return kDefaultDecimals;
  return Math.min(kMaxDecimals, Math.max(0, Math.floor(n)));
}

export function formatNumber(value: number, decimals: number | null): string {
  return decimals === null ? String(value) : value.toFixed(decimals);
}

export function unitOf(comp: Rec, tagUnit: string | undefined): string {
  return str(styleOf(comp).unit) ?? tagUnit ?? '';
}

// The field's text: the formatted value and unit, else the label, else the placeholder.
export function settingDisplay(comp: Rec, val: unknown, tagUnit: string | undefined, placeholder: string): { text: string; hasValue: boolean } {
  const n = parseDecimal(val);
  if (n === undefined || !Number.isFinite(n)) return { text: str(comp.label) ?? placeholder, hasValue: false };
  const unit = unitOf(comp, tagUnit);
  const shown = formatNumber(n, decimalsOf(comp));
  return { text: unit === '' ? shown : `${shown} ${unit}`, hasValue: true };
}

export function settingFontSize(comp: Rec, h: number): number {
  const n = parseDecimal(styleOf(comp).fontSize);
  return n !== undefined && n > 0 ? n : Math.max(10, 0.35 * h);
}

// The record's text, else its label unless that is the type's own name, else the default.
export function settingButtonText(comp: Rec, fallback: string): string {
  const label = str(comp.label);
  return str(comp.text) ?? (label !== undefined && label !== 'SettingButton' ? label : undefined) ?? fallback;
}

// The keypad's title: the button text, else the label unless it is the type's own name, else
// the tag's name, else the default.
export function keypadTitle(comp: Rec, tagName: string | undefined, fallback: string): string {
  const label = str(comp.label);
  return str(comp.text) ?? (label !== undefined && label !== 'SettingButton' ? label : undefined) ?? (tagName || undefined) ?? fallback;
}

function ratioOf(value: unknown): [number, number] | undefined {
  if (typeof value !== 'string') return undefined;
  const m = /^\s*(\d+(?:\.\d+)?)\s*:\s*(\d+(?:\.\d+)?)\s*$/.exec(value);
  if (!m) return undefined;
  const a = Number(m[1]);
  const b = Number(m[2]);
  return a + b > 0 ? [a, b] : undefined;
}

export interface SettingLayout {
  cornerRadius: number;
  fontSize: number;
  fieldWidth: number;
  buttonWidth: number;
  gap: number;
}

export function settingLayout(comp: Rec, w: number, h: number, buttonText: string): SettingLayout {
  const style = styleOf(comp);
  const fontSize = settingFontSize(comp, h);
  const gapValue = parseDecimal(style.buttonGap);
  const gap = gapValue !== undefined && gapValue >= 0 ? gapValue : kDefaultButtonGap;
  const ratio = ratioOf(style.layoutRatio);
  const buttonWidth = ratio
    ? Math.floor((w * ratio[1]) / (ratio[0] + ratio[1])) - 4
    : Math.min(Math.max(40, Array.from(buttonText).length * fontSize * 0.85 + 16), Math.floor(0.45 * w));
  return { cornerRadius: Math.min(h / 2, 8), fontSize, buttonWidth, gap, fieldWidth: Math.max(0, w - buttonWidth - gap) };
}

function limit(value: unknown): number | undefined {
  const n = parseDecimal(value);
  return n !== undefined && Number.isFinite(n) ? n : undefined;
}

// A finite number in plain decimal writing: "12abc", "Infinity", "1e999", "-" and "." are not numbers.
export function entryNumber(entry: string): number | undefined {
  const n = parseDecimal(entry);
  return n !== undefined && Number.isFinite(n) ? n : undefined;
}

export type ApplyResult =
  | { error: 'controls.noTarget' | 'controls.emptyEntry' | 'controls.notANumber' }
  | { tagId: string; value: number; text: string };

// The checks before the confirmation: a target, an entry, a number; then clamped and formatted.
// The written number is the one the dialog shows, so the plant gets what the operator confirmed.
export function applyEntry(comp: Rec, entry: string): ApplyResult {
  const tagId = controlTagOf(comp);
  if (tagId === undefined) return { error: 'controls.noTarget' };
  if (entry.trim() === '') return { error: 'controls.emptyEntry' };
  let value = entryNumber(entry);
  if (value === undefined) return { error: 'controls.notANumber' };
  const style = styleOf(comp);
  const min = limit(style.min);
  const max = limit(style.max);
  if (min !== undefined && value < min) value = min;
  if (max !== undefined && value > max) value = max;
  const decimals = decimalsOf(comp);
  const text = formatNumber(value, decimals);
  return { tagId, value: decimals === null ? value : Number(text), text };
}

// The value as the dialog's "current" box shows it; undefined without one.
export function currentText(comp: Rec, val: unknown): string | undefined {
  const n = parseDecimal(val);
  return n === undefined || !Number.isFinite(n) ? undefined : formatNumber(n, decimalsOf(comp));
}
