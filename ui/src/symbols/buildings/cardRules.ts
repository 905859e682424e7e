// The dashboard card's looks per theme and the strips by which a see-through card is grabbed.
import type { CanvasTheme } from '../../canvas/runtime/themeAdapt';

const kLightFills = new Set(['#ffffff', 'white', '#f8fafc', '#f1f5f9', '#e2e8f0', '#e5e7eb', '#f3f4f6']);
const kWhite = new Set(['#ffffff', 'white', '#fff']);
const kDarkFill = 'rgba(255,255,255,0.05)';
const kLightFill = 'rgba(255,255,255,0.95)';
const kDarkBorder = 'rgba(255,255,255,0.1)';
const kLightBorder = 'rgba(203, 213, 225, 0.6)';
export const kHeaderFill = 'rgba(241, 245, 249, 0.15)';

export interface CardRecord {
  label?: unknown;
  color?: unknown;
  style?: Record<string, unknown> | null;
}

export interface CardLook {
  fill: string;
  stroke: string;
  strokeWidth: number;
  cornerRadius: number;
  title: string;
  titleColour: string;
  fontSize: number;
  align: 'left' | 'center' | 'right';
  // The header band's height, 0 without a header.
  headerHeight: number;
  transparent: boolean;
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined;
}

function finite(value: unknown, fallback: number): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? n : fallback;
}

// "transparent", or an RGBA / HSLA / 8- or 4-digit hex colour whose alpha is 0.
export function isTransparentColour(colour: unknown): boolean {
  const c = text(colour)?.toLowerCase().replace(/\s+/g, '');
  if (c === undefined) return false;
  if (c === 'transparent') return true;
  const fn = /^(?:rgba|hsla)\((?:[^,]+,){3}([^)]+)\)$/.exec(c) ?? /^(?:rgb|hsl)a?\([^/]+\/([^)]+)\)$/.exec(c);
  if (fn) {
    const alpha = fn[1]!.endsWith('%') ? Number(fn[1]!.slice(0, -1)) / 100 : Number(fn[1]);
    return Number.isFinite(alpha) && alpha <= 0;
  }
  if (/^#[0-9a-f]{8}$/.test(c)) return c.slice(7) === '00';
  if (/^#[0-9a-f]{4}$/.test(c)) return c.slice(4) === '0';
  return false;
}

export function cardLook(comp: CardRecord, theme: CanvasTheme): CardLook {
  const style = comp.style ?? {};
  const dark = theme !== 'light';
  const colour = text(comp.color) ?? text(style.backgroundColor);
  let fill = colour ?? (dark ? kDarkFill : kLightFill);
  if (dark && kLightFills.has(fill.toLowerCase())) fill = kDarkFill;
  let stroke = text(style.strokeColor) ?? (dark ? kDarkBorder : kLightBorder);
  if (dark && kLightFills.has(stroke.toLowerCase())) stroke = kDarkBorder;
  if (!dark && kWhite.has(stroke.toLowerCase())) stroke = '#cbd5e1';
  let titleColour = text(style.textColor) ?? '#000000';
  if (dark && (titleColour.toLowerCase() === '#000000' || titleColour.toLowerCase() === '#1e293b')) titleColour = '#ffffff';
  if (!dark && kWhite.has(titleColour.toLowerCase())) titleColour = '#1e293b';
  const fontSize = finite(style.fontSize, 16);
  const title = typeof comp.label === 'string' ? comp.label : '';
  const align = style.textAlign === 'center' || style.textAlign === 'right' ? style.textAlign : 'left';
  const header = style.useHeader !== false && title !== '';
  return {
    fill,
    stroke,
    strokeWidth: Math.max(0, finite(style.strokeWidth, 1)),
    cornerRadius: Math.max(0, finite(style.cornerRadius, 12)),
    title,
    titleColour,
    fontSize,
    align,
    headerHeight: header ? Math.max(40, fontSize + 24) : 0,
    transparent: isTransparentColour(fill),
  };
}

export interface Strip {
  x: number;
  y: number;
  width: number;
  height: number;
}

// The four edges a see-through card is hit on; the middle belongs to whatever lies below.
export function edgeStrips(w: number, h: number, borderWidth: number): Strip[] {
  const s = Math.min(Math.max(borderWidth + 4, 6), w / 2, h / 2);
  return [
    { x: 0, y: 0, width: w, height: s },
    { x: 0, y: h - s, width: w, height: s },
    { x: 0, y: s, width: s, height: h - 2 * s },
    { x: w - s, y: s, width: s, height: h - 2 * s },
  ];
}
