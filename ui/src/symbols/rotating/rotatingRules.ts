// Decisions of the rotating equipment drawings: running tests, colours, tick steps and texts.
import { parseDecimal } from '../../polling/tagValues';

export type RunningTest = 'positive' | 'exactlyOne' | 'onText' | 'truthy';

export function isPositive(value: unknown): boolean {
  const n = parseDecimal(value);
  return n !== undefined && n > 0;
}

export function isExactlyOne(value: unknown): boolean {
  return parseDecimal(value) === 1;
}

export function isOnText(value: unknown): boolean {
  return isPositive(value) || value === true || (typeof value === 'string' && value.toUpperCase() === 'ON');
}

export function isTruthy(value: unknown): boolean {
  return !(value === 0 || value === '' || value === null || value === undefined || value === false || (typeof value === 'number' && Number.isNaN(value)));
}

const kTests: Readonly<Record<RunningTest, (value: unknown) => boolean>> = {
  positive: isPositive,
  exactlyOne: isExactlyOne,
  onText: isOnText,
  truthy: isTruthy,
};

export const kRunningTests: Readonly<Record<string, RunningTest>> = {
  Pump: 'exactlyOne',
  CentrifugalPump: 'onText',
  MultistagePump: 'positive',
  DrainPump: 'truthy',
  DrainPumpAnimated: 'positive',
  SumpPump: 'truthy',
  CircPump: 'exactlyOne',
  WellPump: 'positive',
  Fan: 'exactlyOne',
  InductionFan: 'onText',
  InductionFanCard: 'positive',
  HVACFanAnimated: 'positive',
  Blower: 'truthy',
  ExhaustFan: 'onText',
  SiroccoFan: 'truthy',
  RoofFan: 'truthy',
  FireDamper: 'truthy',
  CircularFireDamper: 'truthy',
  InductionMotor: 'positive',
  ServoMotor: 'positive',
  GearMotor: 'positive',
  BrakeMotor: 'positive',
  StepMotor: 'positive',
  DCMotor: 'positive',
  InverterMotor: 'positive',
};

export function isRunningFor(type: string, value: unknown): boolean {
  const test = kRunningTests[type];
  return test !== undefined && kTests[test](value);
}

export const kLampOn = '#10b981';
export const kLampOff = '#ef4444';
export const kMotorOn = { fill: '#2dd4bf', stroke: '#0d9488' } as const;
export const kMotorOff = { fill: '#94a3b8', stroke: '#64748b' } as const;

export function lampColour(running: boolean): string {
  return running ? kLampOn : kLampOff;
}

export function motorColours(running: boolean): { fill: string; stroke: string } {
  return running ? kMotorOn : kMotorOff;
}

// The record's colour, else its style's background colour.
export function overrideColour(comp: Record<string, unknown>): string | undefined {
  if (typeof comp.color === 'string' && comp.color !== '') return comp.color;
  const style = comp.style as Record<string, unknown> | null | undefined;
  const bg = style?.backgroundColor;
  return typeof bg === 'string' && bg !== '' ? bg : undefined;
}

export function labelFontSize(comp: Record<string, unknown>, fallback: number): number {
  const size = parseDecimal((comp.style as Record<string, unknown> | null | undefined)?.labelFontSize);
  return size !== undefined && size > 0 ? size : fallback;
}

// animations.type "none" stops the motion of the animated pumps and fans.
export function motionStopped(comp: Record<string, unknown>): boolean {
  const animations = comp.animations as { type?: unknown } | null | undefined;
  return animations?.type === 'none';
}

// 1 to 3 pumps; anything else draws the full set of three.
export function pumpCount(raw: unknown): number {
  const n = parseDecimal(raw);
  return n !== undefined && Number.isInteger(n) && n >= 1 && n <= 3 ? n : 3;
}

// Centres of the booster set's pumps, spread over 140 of the 200 units after the panel.
export const kBoosterFrame = { w: 200, h: 120, left: 52, span: 140 } as const;
export function boosterPumpCentres(count: number): number[] {
  return Array.from({ length: count }, (_, i) => kBoosterFrame.left + (kBoosterFrame.span * (i + 0.5)) / count);
}

// The detailed booster picture's frame, the pumps' centres and motor areas in it.
export const kBoosterDetailed = { w: 190, h: 118, pumpX: [47, 70, 94], motorLeft: [36, 59, 83], motorTop: 5, motorW: 22, motorH: 52, impellerY: 15, tintOpacity: 0.45 } as const;
export const kBoosterPicture = 'graphics/webp/booster_pump_3d.webp';

// The impeller turns one turn a second, a step never longer than 0.1 s.
export const kImpellerMaxStepS = 0.1;
export function impellerAngle(angle: number, elapsedMs: number): number {
  const seconds = Math.min(Math.max(elapsedMs, 0) / 1000, kImpellerMaxStepS);
  return (angle + 360 * seconds) % 360;
}

export function nextAngle(angle: number, step: number): number {
  return (angle + step) % 360;
}

export const kTickSteps = { DrainPumpAnimated: 3, InductionFan: 12, InductionFanCard: 4, ExhaustFan: 5 } as const;

// The jet fan's airflow streak: 2.5 units left a tick, back at 40 once past -1.5 x width.
export function nextStreak(x: number, width: number): number {
  const next = x - 2.5;
  return next <= -1.5 * width ? 40 : next;
}

export function nextDashOffset(offset: number): number {
  return (offset - 1.5) % 20;
}

// The multistage casing's stripes slide 0.04 units a ms, wrapping every `spacing`.
export function stripeShift(nowMs: number, spacing: number): number {
  return (0.04 * nowMs) % spacing;
}

export function shimmerOpacity(nowMs: number): number {
  return 0.4 * Math.abs(Math.sin(0.005 * nowMs));
}

export function multistageCasing(override: string | undefined, running: boolean, theme: string): string {
  if (override) return override;
  if (running) return '#10b981';
  return theme === 'light' || theme === 'cyber' ? '#94a3b8' : '#334155';
}

export type FanType = 'kitchen' | 'supply' | 'exhaust';
export interface FanLook {
  body: string;
  accent: string;
  label: string;
  icon: string;
  step: number;
}
const kFanLooks: Readonly<Record<FanType, FanLook>> = {
  kitchen: { body: '#dc2626', accent: '#ef4444', label: '#fca5a5', icon: '🔥', step: 5 },
  supply: { body: '#2563eb', accent: '#3b82f6', label: '#93c5fd', icon: '↓', step: 3 },
  exhaust: { body: '#059669', accent: '#10b981', label: '#6ee7b7', icon: '↑', step: 3 },
};
export function fanLook(fanType: unknown): FanLook {
  return fanType === 'kitchen' || fanType === 'supply' ? kFanLooks[fanType] : kFanLooks.exhaust;
}

export type CardState = 'alarm' | 'run' | 'stop';
export function fanCardState(value: unknown): CardState {
  if (parseDecimal(value) === 2) return 'alarm';
  return isPositive(value) ? 'run' : 'stop';
}
export const kCardChips: Readonly<Record<CardState, { text: string; colour: string }>> = {
  alarm: { text: 'ALARM', colour: '#f97316' },
  run: { text: 'RUN', colour: '#06b6d4' },
  stop: { text: 'STOP', colour: '#64748b' },
};

// Sample figures, not readings: drawn anew on every redraw while running.
export function sampleAirflow(running: boolean, random: () => number = Math.random): string {
  return running ? (0.5 + 2 * random()).toFixed(1) : '0.0';
}
export function sampleCurrent(running: boolean, random: () => number = Math.random): string {
  return `${running ? (8 + 5 * random()).toFixed(1) : '0.0'}A`;
}
export function sampleCmh(running: boolean, random: () => number = Math.random): string {
  return `${running ? Math.round(200 + 500 * random()) : 0} CMH`;
}

export type MotorKind = 'InductionMotor' | 'ServoMotor' | 'GearMotor' | 'BrakeMotor' | 'StepMotor' | 'DCMotor' | 'InverterMotor';
export const kMotorKinds: readonly MotorKind[] = ['InductionMotor', 'ServoMotor', 'GearMotor', 'BrakeMotor', 'StepMotor', 'DCMotor', 'InverterMotor'];

// The colours of a motor's parts beyond the common body.
export function motorAccents(kind: MotorKind, running: boolean): Record<string, string> {
  switch (kind) {
    case 'InductionMotor':
    case 'BrakeMotor':
      return { endCap: running ? '#14b8a6' : '#78716c' };
    case 'StepMotor':
      return { body: running ? '#1e293b' : '#475569', outline: '#334155' };
    case 'DCMotor':
      return { terminal: running ? '#0d9488' : '#475569' };
    case 'InverterMotor':
      return { display: running ? '#a3e635' : '#475569', lamp: running ? '#22c55e' : '#475569' };
    default:
      return {};
  }
}
