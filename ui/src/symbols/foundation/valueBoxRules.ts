// The value box: its text (value, unit or "ERR"), colours, text box and outline.
import { formatValue, withUnit, decimalsOf } from '../../canvas/runtime/valueDisplay';
import { pageTextColour } from './themeColors';
import { alignOf, isBold, type Align } from './textRules';

type Rec = Record<string, unknown>;

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function styleOf(comp: Rec): Rec {
  return comp.style !== null && typeof comp.style === 'object' ? (comp.style as Rec) : {};
}

function boundId(comp: Rec, role: string): string | undefined {
  const id = (comp.tags as Rec | null | undefined)?.[role];
  return typeof id === 'string' && id.trim() !== '' ? id : undefined;
}

export const kErrText = 'ERR';
export const kErrColour = '#ef4444';
const kLightBackgrounds = new Set(['#ffffff', 'white', '#f8fafc', '#f1f5f9', '#e2e8f0', '#e5e7eb', '#f3f4f6']);

export function valueBoxUnit(comp: Rec, tagUnit: (tagId: string) => string | undefined): string | undefined {
  const tag = boundId(comp, 'val');
  return str(styleOf(comp).unit) ?? str(comp.unit) ?? (tag !== undefined ? tagUnit(tag) : undefined);
}

export function valueBoxText(comp: Rec, val: unknown, val2: unknown, stale: boolean, tagUnit: (tagId: string) => string | undefined): string {
  if (stale) return kErrText;
  const shown = val2 !== null && val2 !== undefined ? val2 : val;
  const value = shown === null || shown === undefined || shown === '' ? '---' : formatValue(shown, styleOf(comp).decimals);
  return withUnit(value, valueBoxUnit(comp, tagUnit));
}

export interface ValueBoxLook {
  colour: string;
  size: number;
  family: string;
  bold: boolean;
  align: Align;
  background: string | undefined;
  outline: boolean;
}

function isDark(theme: unknown): boolean {
  return theme !== 'light' && theme !== 'cyber';
}

export function valueBoxLook(comp: Rec, theme: unknown, stale: boolean): ValueBoxLook {
  const style = styleOf(comp);
  let colour = str(style.textColor) ?? pageTextColour(theme);
  if (isDark(theme) && (colour.toLowerCase() === '#000000' || colour.toLowerCase() === '#1e293b')) colour = '#ffffff';
  const bg = str(style.backgroundColor);
  const background = bg !== undefined && bg.toLowerCase() !== 'transparent' ? bg : undefined;
  const lightBg = background !== undefined && kLightBackgrounds.has(background.toLowerCase());
  return {
    colour: stale ? kErrColour : colour,
    size: Number(style.fontSize) > 0 ? Number(style.fontSize) : 20,
    family: str(style.fontFamily) ?? "'Inter', monospace",
    bold: style.fontWeight === undefined || style.fontWeight === null || style.fontWeight === '' ? true : isBold(style.fontWeight),
    align: alignOf(style.textAlign),
    background,
    outline: background !== undefined || (isDark(theme) && (background === undefined || lightBg)),
  };
}

// The text box: at least the component's width, 20 wider than the text, placed by the alignment.
export function valueTextBox(boxWidth: number, textWidth: number, align: Align): { x: number; width: number } {
  const width = Math.max(boxWidth, textWidth + 20);
  const x = align === 'left' ? 0 : align === 'right' ? boxWidth - width : (boxWidth - width) / 2;
  return { x, width };
}

export interface ValueBoxEntry {
  tagId: string;
  unitStr?: string;
  decimals: number;
  expression?: string;
  valueScale?: unknown;
}

// What the in-place refresh needs: the val tag (else lvl), unit, decimals, expression and scale.
export function valueBoxEntry(comp: Rec, unit: string | undefined): ValueBoxEntry | undefined {
  const tagId = boundId(comp, 'val') ?? boundId(comp, 'lvl');
  if (tagId === undefined) return undefined;
  const style = styleOf(comp);
  return { tagId, unitStr: unit, decimals: decimalsOf(style.decimals), expression: str(style.expression), valueScale: style.valueScale };
}
