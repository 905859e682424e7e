// The editor grid: its lines (majors every fifth step) or dots, in the theme's colours.
export type GridTheme = 'light' | 'dark';

export interface GridInput {
  width?: number;
  height?: number;
  step?: number;
  theme?: string;
  gridType?: string;
  startX?: number;
  startY?: number;
}

export interface GridLine {
  vertical: boolean;
  at: number;
  major: boolean;
}

export interface GridStyle {
  minor: { colour: string; width: number; opacity: number };
  major: { colour: string; width: number; opacity: number; glow: number };
  dotOpacity: number;
}

export function gridTheme(theme: unknown): GridTheme {
  return theme === 'light' ? 'light' : 'dark';
}

export function gridStyle(theme: unknown): GridStyle {
  const dark = gridTheme(theme) === 'dark';
  const minor = theme === 'light' ? '#e2e8f0' : theme === 'cyber' ? 'rgba(0, 243, 255, 0.08)' : '#334155';
  const major = theme === 'light' ? '#cbd5e1' : theme === 'cyber' ? 'rgba(0, 243, 255, 0.15)' : '#475569';
  return {
    minor: { colour: minor, width: dark ? 0.8 : 0.5, opacity: dark ? 0.15 : 0.1 },
    major: { colour: major, width: dark ? 1.5 : 1, opacity: dark ? 0.35 : 0.3, glow: dark ? 5 : 0 },
    dotOpacity: dark ? 0.4 : 0.3,
  };
}

export interface GridArea {
  x0: number;
  y0: number;
  width: number;
  height: number;
  step: number;
}

// Centred on the origin when no start point is given.
export function gridArea(input: GridInput): GridArea {
  const width = input.width ?? 10000;
  const height = input.height ?? 10000;
  const step = input.step !== undefined && input.step > 0 ? input.step : 50;
  return { x0: input.startX ?? -width / 2, y0: input.startY ?? -height / 2, width, height, step };
}

function isMajor(at: number, step: number): boolean {
  const n = Math.round(at / step);
  return Math.abs(at - n * step) < 1e-6 && n % 5 === 0;
}

export function gridLines(input: GridInput): GridLine[] {
  const { x0, y0, width, height, step } = gridArea(input);
  const lines: GridLine[] = [];
  for (let i = 0; x0 + i * step <= x0 + width + 1e-6; i++) lines.push({ vertical: true, at: x0 + i * step, major: isMajor(x0 + i * step, step) });
  for (let i = 0; y0 + i * step <= y0 + height + 1e-6; i++) lines.push({ vertical: false, at: y0 + i * step, major: isMajor(y0 + i * step, step) });
  return lines;
}
