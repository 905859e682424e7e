// Indicator lamps: the on test, the shape, and the fill and stroke at a moment of each mode.
export type LampShape = 'dome' | 'flat' | 'led' | 'panel';
export type LampMode = 'default' | 'blink' | 'fade' | 'color';

export interface LampPaint {
  fill: string;
  stroke: string | undefined;
}

export const kDefaultLampColour = '#22c55e';
export const kDefaultLampGlow = '#16a34a';

// Fixed colour lamps are always domes.
export const kColourLamps: Readonly<Record<string, { colour: string; glow: string }>> = {
  RedLamp: { colour: '#ef4444', glow: '#dc2626' },
  GreenLamp: { colour: '#22c55e', glow: '#16a34a' },
  BlueLamp: { colour: '#3b82f6', glow: '#2563eb' },
  YellowLamp: { colour: '#eab308', glow: '#ca8a04' },
  OrangeLamp: { colour: '#f97316', glow: '#ea580c' },
  CyanLamp: { colour: '#06b6d4', glow: '#0891b2' },
  WhiteLamp: { colour: '#f1f5f9', glow: '#e2e8f0' },
};

export const kForcedShapes: Readonly<Record<string, LampShape>> = { LampDome: 'dome', LampFlat: 'flat', LampLED: 'led', LampPanel: 'panel' };

export const rainbowColors = ['#ef4444', '#f97316', '#eab308', '#22c55e', '#3b82f6', '#06b6d4', '#8b5cf6'] as const;
export const rainbowGlows = ['#dc2626', '#ea580c', '#ca8a04', '#16a34a', '#2563eb', '#0891b2', '#7c3aed'] as const;

const kOffFill = '#64748b';
const kOffStroke = '#475569';

export function lampIsOn(value: unknown): boolean {
  if (value === true || value === 'true') return true;
  if (typeof value === 'number') return value > 0;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    return Number.isFinite(n) && n > 0;
  }
  return false;
}

const kShapes: readonly string[] = ['dome', 'flat', 'led', 'panel'];
const kModes: readonly string[] = ['default', 'blink', 'fade', 'color'];

export function lampShapeOf(type: string, styleShape: unknown): LampShape {
  if (kColourLamps[type]) return 'dome';
  const forced = kForcedShapes[type];
  if (forced) return forced;
  return typeof styleShape === 'string' && kShapes.includes(styleShape) ? (styleShape as LampShape) : 'dome';
}

export function lampModeOf(styleMode: unknown): LampMode {
  return typeof styleMode === 'string' && kModes.includes(styleMode) ? (styleMode as LampMode) : 'default';
}

export function lampColours(type: string, recordColour: unknown): { colour: string; glow: string } {
  const fixed = kColourLamps[type];
  if (fixed) return fixed;
  return { colour: typeof recordColour === 'string' && recordColour.trim() !== '' ? recordColour : kDefaultLampColour, glow: kDefaultLampGlow };
}

export function offPaint(shape: LampShape): LampPaint {
  if (shape === 'led') return { fill: '#1e293b', stroke: undefined };
  if (shape === 'panel') return { fill: '#475569', stroke: '#cbd5e1' };
  return { fill: kOffFill, stroke: kOffStroke };
}

// Only an on lamp in a mode other than default moves.
export function lampAnimates(on: boolean, mode: LampMode): boolean {
  return on && mode !== 'default';
}

function rgb(hex: string): [number, number, number] | undefined {
  const m = /^#?([0-9a-f]{6})$/i.exec(hex.trim()) ?? /^#?([0-9a-f]{3})$/i.exec(hex.trim());
  if (!m) return undefined;
  const digits = m[1]!.length === 3 ? [...m[1]!].map((d) => d + d).join('') : m[1]!;
  return [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16)) as [number, number, number];
}

export function blend(from: string, to: string, factor: number): string {
  const a = rgb(from);
  const b = rgb(to);
  if (!a || !b) return factor < 0.5 ? from : to;
  const f = Math.min(1, Math.max(0, factor));
  const c = a.map((v, i) => Math.round(v + (b[i]! - v) * f));
  return `rgb(${c[0]}, ${c[1]}, ${c[2]})`;
}

// The fade runs between these off colours and the lamp's own.
const kFadeOffFill = '#64748b'; // 100, 116, 139
const kFadeOffStroke = '#475569'; // 71, 85, 105

// Rounded so that sin(π)'s float residue does not tip a colour channel.
export function fadeFactor(tMs: number): number {
  return Math.round(((Math.sin((2 * Math.PI * tMs) / 2000) + 1) / 2) * 1e9) / 1e9;
}

export function lampPaint(args: { on: boolean; mode: LampMode; shape: LampShape; colour: string; glow: string; tMs: number }): LampPaint {
  const { on, mode, shape, colour, glow, tMs } = args;
  const off = offPaint(shape);
  if (!on) return off;
  switch (mode) {
    case 'default':
      return { fill: colour, stroke: glow };
    case 'blink':
      return ((tMs % 1000) + 1000) % 1000 < 500 ? { fill: colour, stroke: glow } : off;
    case 'fade': {
      const f = fadeFactor(tMs);
      return { fill: blend(kFadeOffFill, colour, f), stroke: blend(kFadeOffStroke, glow, f) };
    }
    case 'color': {
      const n = rainbowColors.length;
      const step = Math.max(0, tMs) / 500;
      const i = Math.floor(step) % n;
      const next = (i + 1) % n;
      const f = step - Math.floor(step);
      return { fill: blend(rainbowColors[i]!, rainbowColors[next]!, f), stroke: blend(rainbowGlows[i]!, rainbowGlows[next]!, f) };
    }
  }
}

export function lampCaptionSize(labelFontSize: unknown, w: number): number {
  return typeof labelFontSize === 'number' && labelFontSize > 0 ? labelFontSize : Math.max(8, 0.09 * w);
}
