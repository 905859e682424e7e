// The bridge's shading: its colour lightened by 50 and darkened by 40 per channel. Any colour the
// browser understands (hex, rgb(), names) is shaded; only an unparsable one falls back.
import { kPipeColour } from '../../canvas/model/pipeGeometry';

export interface Rgb {
  r: number;
  g: number;
  b: number;
}

export type ColourParser = (text: string) => Rgb | undefined;

export function hexRgb(text: string): Rgb | undefined {
  const m = /^#([0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(text.trim());
  if (!m) return undefined;
  let hex = m[1]!;
  if (hex.length === 3) hex = [...hex].map((c) => c + c).join('');
  return { r: parseInt(hex.slice(0, 2), 16), g: parseInt(hex.slice(2, 4), 16), b: parseInt(hex.slice(4, 6), 16) };
}

// What a 2-D context reports back for a fill style: "#rrggbb" or "rgba(r, g, b, a)".
export function canvasStyleRgb(text: string): Rgb | undefined {
  const hex = hexRgb(text);
  if (hex) return hex;
  const m = /^rgba?\(\s*(\d+(?:\.\d+)?)[\s,]+(\d+(?:\.\d+)?)[\s,]+(\d+(?:\.\d+)?)/i.exec(text.trim());
  return m ? { r: Math.round(Number(m[1])), g: Math.round(Number(m[2])), b: Math.round(Number(m[3])) } : undefined;
}

let context: CanvasRenderingContext2D | null | undefined;

// The browser's own colour parser: a style it rejects leaves the context's fill untouched,
// so two different sentinels tell an unparsable text apart.
export const browserColourParser: ColourParser = (text) => {
  if (context === undefined) context = typeof document === 'undefined' ? null : document.createElement('canvas').getContext('2d');
  if (!context) return hexRgb(text);
  const read = (sentinel: string) => {
    context!.fillStyle = sentinel;
    context!.fillStyle = text;
    return String(context!.fillStyle);
  };
  const a = read('#000001');
  const b = read('#000002');
  return a === b ? canvasStyleRgb(a) : undefined;
};

const clamp = (v: number) => Math.max(0, Math.min(255, Math.round(v)));
const toHex = ({ r, g, b }: Rgb) => '#' + [r, g, b].map((v) => clamp(v).toString(16).padStart(2, '0')).join('');

export interface BridgeShades {
  base: string;
  light: string;
  dark: string;
}

export function bridgeShades(colour: string, parse: ColourParser = browserColourParser): BridgeShades {
  const rgb = hexRgb(colour) ?? (colour.trim() === '' ? undefined : parse(colour)) ?? hexRgb(kPipeColour)!;
  return {
    base: toHex(rgb),
    light: toHex({ r: rgb.r + 50, g: rgb.g + 50, b: rgb.b + 50 }),
    dark: toHex({ r: rgb.r - 40, g: rgb.g - 40, b: rgb.b - 40 }),
  };
}
