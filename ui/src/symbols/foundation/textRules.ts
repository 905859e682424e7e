// Texts, labels and titles: what they say, in which look, and the size a Text takes while edited.
import { parseDecimal } from '../../polling/tagValues';
import { pageTextColour } from './themeColors';

type Rec = Record<string, unknown>;

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function styleOf(comp: Rec): Rec {
  return comp.style !== null && typeof comp.style === 'object' ? (comp.style as Rec) : {};
}

export type Align = 'left' | 'center' | 'right';

export function alignOf(value: unknown): Align {
  return value === 'left' || value === 'right' ? value : 'center';
}

// Bold from 600 up; the word "bold" counts as 700.
export function isBold(weight: unknown): boolean {
  if (weight === 'bold' || weight === 'bolder') return true;
  const n = parseDecimal(weight);
  return n !== undefined && n >= 600;
}

export interface TextLook {
  text: string;
  colour: string;
  size: number;
  family: string;
  bold: boolean;
  align: Align;
}

export function symbolTextLook(comp: Rec, theme: unknown): TextLook {
  const style = styleOf(comp);
  return {
    text: str(comp.text) ?? str(comp.label) ?? 'Text',
    colour: str(style.textColor) ?? str(comp.fill) ?? str(comp.color) ?? pageTextColour(theme),
    size: parseDecimal(style.fontSize) ?? parseDecimal(comp.fontSize) ?? 20,
    family: str(style.fontFamily) ?? 'Inter, sans-serif',
    bold: isBold(style.fontWeight),
    align: alignOf(style.textAlign),
  };
}

// The caption is the component's shown label (its text or label while showLabel is on).
export function labelLook(comp: Rec, theme: unknown, caption: string | undefined): TextLook {
  const style = styleOf(comp);
  return {
    text: str(comp.text) ?? caption ?? '',
    colour: str(style.textColor) ?? str(comp.color) ?? pageTextColour(theme),
    size: parseDecimal(style.fontSize) ?? parseDecimal(comp.fontSize) ?? 12,
    family: str(style.fontFamily) ?? 'Inter, sans-serif',
    bold: isBold(style.fontWeight),
    align: alignOf(style.textAlign),
  };
}

export function titleLook(comp: Rec, h: number, fallbackText: string): TextLook {
  const style = styleOf(comp);
  return {
    text: str(comp.text) ?? str(comp.label) ?? fallbackText,
    colour: str(style.textColor) ?? str(comp.color) ?? '#38bdf8',
    size: parseDecimal(style.fontSize) ?? parseDecimal(comp.fontSize) ?? Math.min(32, 0.7 * h),
    family: str(style.fontFamily) ?? 'Inter, sans-serif',
    bold: true,
    align: 'center',
  };
}

export interface Size {
  w: number;
  h: number;
}

export function fittedTextSize(textWidth: number, fontSize: number): Size {
  return { w: Math.ceil(textWidth + 6), h: Math.ceil(Math.max(1.3 * fontSize, fontSize + 6)) };
}

// The fitted size when it differs from the drawn size by more than 3 (and from the stored one by
// more than 2); undefined when the component keeps its size.
export function textResize(fitted: Size, drawn: Size, stored: Partial<Size>): Size | undefined {
  const far = (a: number, b: number | undefined, limit: number) => b === undefined || Math.abs(a - b) > limit;
  const fromDrawn = far(fitted.w, drawn.w, 3) || far(fitted.h, drawn.h, 3);
  const fromStored = far(fitted.w, stored.w, 2) || far(fitted.h, stored.h, 2);
  return fromDrawn && fromStored ? fitted : undefined;
}
