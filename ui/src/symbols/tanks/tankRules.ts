// The decisions of the tank, heat-exchange, valve and chiller drawings: levels, texts, colours,
// angles and the heating coil's geometry. The drawings only place what these return.
import { boundTag, isRunning } from '../../canvas/runtime/componentInputs';
import { tankFill, type TankFill } from '../../canvas/runtime/valueDisplay';
import { parseDecimal } from '../../polling/tagValues';

type Comp = Record<string, unknown>;

export const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));
export const clampLevel = (value: unknown) => clamp(parseDecimal(value) ?? 0, 0, 100);

function styleOf(comp: Comp): Record<string, unknown> {
  const style = comp.style;
  return style !== null && typeof style === 'object' ? (style as Record<string, unknown>) : {};
}

function colourText(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' && value.trim().toLowerCase() !== 'transparent' ? value : undefined;
}

// The record's colour, else its style's background; a transparent one counts as none.
export function overrideColour(comp: Comp): string | undefined {
  return colourText(comp.color) ?? colourText(styleOf(comp).backgroundColor);
}

export function styleText(comp: Comp, key: string): string | undefined {
  return colourText(styleOf(comp)[key]);
}

export function styleNumber(comp: Comp, key: string): number | undefined {
  const n = parseDecimal(styleOf(comp)[key] ?? comp[key]);
  return n !== undefined && n > 0 ? n : undefined;
}

// Tank, HighTank and FireTank: the text shows the level as received ("0%" without one), the
// gauge is drawn clamped so that 150 or -5 stays inside the tank.
export function receivedLevelText(level: unknown): string {
  const n = parseDecimal(level);
  return `${n ?? 0}%`;
}

export interface GaugeFill {
  y: number;
  height: number;
}

// A sight gauge from `top` of `length` filled from the bottom (what the in-place update writes).
export function gaugeFill(level: unknown, top: number, length: number): GaugeFill {
  const fill = tankFill(level, top, length);
  return { y: top + length - fill.fillHeight, height: fill.fillHeight };
}

// A water body: the clamped level and the text with one decimal (what the in-place update writes).
export function waterFill(level: unknown, top: number, height: number): TankFill {
  return tankFill(level, top, height);
}

// The tag a tank's level comes from: `lvl`, else `val`.
export function levelTag(comp: Comp): string | undefined {
  return boundTag(comp, 'lvl') ?? boundTag(comp, 'val');
}

export const kScaleTicks = [100, 75, 50, 25, 0] as const;
export const kScaleNear = '#38bdf8';

// A WaterTank's tick label lights when it lies within 3 of the level.
export function scaleTickLit(tick: number, level: unknown): boolean {
  const n = parseDecimal(level);
  return n !== undefined && Math.abs(tick - clampLevel(n)) <= 3;
}

export const waterTankFont = (h: number) => clamp(0.25 * h, 24, 64);
export const fireWaterFont = (w: number) => clamp(0.15 * w, 24, 64);
export const septicTitleFont = (w: number) => Math.max(14, 0.06 * w);

export interface ReservoirTank {
  key: 'A' | 'B';
  level: unknown;
  tag: string | undefined;
  switchTag: string;
}

// One tank ("single", the default) or A and B, B at A's level while it has none of its own.
export function reservoirTanks(comp: Comp, val: unknown, val2: unknown): ReservoirTank[] {
  // A's tag is the one its main value is read from.
  const tagA = boundTag(comp, 'sts') ?? boundTag(comp, 'action') ?? boundTag(comp, 'val');
  if (comp.tankMode !== 'dual') return [{ key: 'A', level: val, tag: tagA, switchTag: 'LS' }];
  const ownB = val2 !== undefined && val2 !== null;
  return [
    { key: 'A', level: val, tag: tagA, switchTag: 'LS-A' },
    { key: 'B', level: ownB ? val2 : val, tag: ownB ? boundTag(comp, 'val2') ?? tagA : tagA, switchTag: 'LS-B' },
  ];
}

export function reservoirLabel(comp: Comp, tankWidth: number): { shown: boolean; fontSize: number; colour: string } {
  return {
    shown: comp.showLevelLabel !== false,
    fontSize: styleNumber(comp, 'levelFontSize') ?? clamp(0.2 * tankWidth, 16, 48),
    colour: colourText(comp.levelTextColor) ?? colourText(styleOf(comp).levelTextColor) ?? kScaleNear,
  };
}

// SewagePackage: in alarm and monitored, lamp and outline take turns every 500 ms; edited, it
// stands slate.
export const kBlinkMs = 500;
export function sewageLook(alarm: boolean, editMode: boolean, nowMs: number): { lamp: string; outline: string } {
  const red = alarm && !editMode && Math.floor(nowMs / kBlinkMs) % 2 === 0;
  return red ? { lamp: '#ef4444', outline: '#ef4444' } : { lamp: '#64748b', outline: '#475569' };
}

export const sewageAlarm = (value: unknown) => (parseDecimal(value) ?? 0) > 0;

// Boiler: running only at exactly 1; the temperature badge only with a value.
export const boilerRunning = (val: unknown) => parseDecimal(val) === 1;
export function temperatureText(temp: unknown): string | undefined {
  if (temp === undefined || temp === null) return undefined;
  return `${temp}°C`;
}

// HeatExchangerLP's mode chip: 1 is automatic, anything else manual.
export function modeChip(val2: unknown): { auto: boolean; code: 'AUTO' | 'MAN'; colour: string; background: string } {
  return parseDecimal(val2) === 1
    ? { auto: true, code: 'AUTO', colour: '#34d399', background: 'rgba(52,211,153,0.15)' }
    : { auto: false, code: 'MAN', colour: '#fbbf24', background: 'rgba(251,191,36,0.15)' };
}

export const valveOpen = (val: unknown) => (parseDecimal(val) ?? 0) > 0;

export const kTcvOpen = { body: '#059669', light: '#10b981', dark: '#064e3b', darker: '#065f46', indicator: '#34d399' } as const;
export const kTcvClosed = { body: '#64748b', light: '#94a3b8', dark: '#1e293b', darker: '#334155', indicator: '#e2e8f0' } as const;

// A gate valve part: the state's HSL shade shifted by the part's offset, lightness kept in 10..90.
export function valveShade(open: boolean, offset: number): string {
  const [hue, saturation, lightness] = open ? [150, 70, 45] : [210, 15, 35];
  return `hsl(${hue}, ${saturation}%, ${clamp(lightness + offset, 10, 90)}%)`;
}

export const valveCaptionColour = (open: boolean) => (open ? '#a7f3d0' : '#e2e8f0');
export const valveCaptionFont = (comp: Comp, w: number) => styleNumber(comp, 'labelFontSize') ?? Math.max(10, 0.15 * w);

// Chillers and towers run on any truthy value and stand at 0° otherwise.
export const machineRunning = (val: unknown) => isRunning(val);
export const runLamp = (running: boolean) => (running ? '#10b981' : '#ef4444');
export const nextAngle = (angle: number, step: number) => (angle + step) % 360;
export const nextDash = (offset: number) => ((offset - 1) % 20) + 0;
export const kChillerStep = 8;
export const kPumpWheelStep = 10;
export const kTowerFanStep = 10;

// PipeHeatingCoil: on only at exactly 1.
export const coilOn = (sts: unknown) => parseDecimal(sts) === 1;
export function coilColour(comp: Comp): string {
  return styleText(comp, 'strokeColor') ?? colourText(comp.color) ?? '#ef4444';
}

export interface CoilStroke {
  points: number[];
}

// Five loops evenly between x 20 and w - 20: a front stroke up from 85 % to 15 % of the height
// over 0.7 of the pitch, and a back stroke down behind the pipe to the next loop.
export function coilGeometry(w: number, h: number): { front: number[][]; back: number[][]; frontWidth: number; coreWidth: number; backWidth: number } {
  const pitch = (w - 40) / 5;
  const low = 0.85 * h;
  const high = 0.15 * h;
  const front: number[][] = [];
  const back: number[][] = [];
  for (let i = 0; i < 5; i++) {
    const x0 = 20 + i * pitch;
    front.push([x0, low, x0 + 0.7 * pitch, high]);
    if (i < 4) back.push([x0 + 0.7 * pitch, high, x0 + pitch, low]);
  }
  const tall = h > 50;
  return { front, back, frontWidth: tall ? 7 : 4, coreWidth: tall ? 3 : 2, backWidth: tall ? 5 : 3 };
}

export const coilDashOffset = (elapsedMs: number) => -elapsedMs / 15;
