// The HVAC graphic set's rules: the state tests on the component's own tags, the command a button
// click sends, the buttons' looks and the equipment's motion rates.
import type { NormalizedValue } from '../../polling/tagValues';
import { boundId, str, styleOf } from '../foundation/boundValues';

// What the rules read of a drawing's inputs.
export interface HvacReading {
  comp: Record<string, unknown>;
  getVal: (componentType: string, tagId: string) => NormalizedValue;
}

export function toNumber(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value !== 'string' || value.trim() === '') return undefined;
  const n = Number(value.trim());
  return Number.isFinite(n) ? n : undefined;
}

function typeOf(reading: HvacReading): string {
  return typeof reading.comp.type === 'string' ? reading.comp.type : '';
}

// The current value of the tag bound to a role, undefined when none is bound.
export function tagValue(reading: HvacReading, role: string): NormalizedValue | undefined {
  const id = boundId(reading.comp, role);
  return id === undefined ? undefined : reading.getVal(typeOf(reading), id);
}

function tagNumber(reading: HvacReading, role: string): number | undefined {
  const value = tagValue(reading, role);
  return value === undefined ? undefined : toNumber(value) ?? 0;
}

export function isRunning(reading: HvacReading): boolean {
  return (tagNumber(reading, 'sts') ?? 0) > 0;
}

export function isExactlyOn(reading: HvacReading): boolean {
  return tagNumber(reading, 'sts') === 1;
}

// The alarm tag decides when one is bound, even when it reads 0 while the unit runs.
export function isAlarm(reading: HvacReading): boolean {
  const alarm = tagNumber(reading, 'alarm');
  return alarm === undefined ? isRunning(reading) : alarm === 1;
}

// The alarm tag's value above 0 (the sensor, chiller and tower alarms).
export function alarmAboveZero(reading: HvacReading): boolean {
  return (tagNumber(reading, 'alarm') ?? 0) > 0;
}

export function isFilterDirty(reading: HvacReading): boolean {
  return tagNumber(reading, 'alarm') === 1;
}

export const kNominalFanSpeed = 1800;

// A speed tag (a val tag that is not the status tag) reading above 1 is the speed, and the fan runs.
export function fanSpeed(reading: HvacReading): number {
  const sts = boundId(reading.comp, 'sts');
  const val = boundId(reading.comp, 'val');
  if (val !== undefined && val !== sts) {
    const speed = tagNumber(reading, 'val') ?? 0;
    if (speed > 1) return speed;
  }
  return isRunning(reading) ? kNominalFanSpeed : 0;
}

// Seconds per turn of the centrifugal impeller; undefined when still.
export function centrifugalPeriod(speed: number): number | undefined {
  if (!(speed > 0)) return undefined;
  return Math.max(0.3, 60 / (speed / 45));
}

// The direct-drive rotor's rate (turns per minute) one step of `seconds` nearer its target.
export function rampRotorRate(rate: number, target: number, seconds: number): number {
  const dt = Math.max(0, seconds);
  if (rate < target) return Math.min(target, rate + 80 * dt);
  if (rate > target) return Math.max(target, rate - 50 * dt);
  return rate;
}

export function rotorTargetRate(running: boolean, speed: number): number {
  return running ? speed / 45 : 0;
}

// Degrees the rotor turns in `seconds` at `rate` turns per minute.
export function rotorTurn(rate: number, seconds: number): number {
  return (rate / 60) * 360 * seconds;
}

// The damper's opening in per cent: 1 means fully open; outside 0..100 it is held at the ends, so
// the blades never turn past open or behind closed.
export function damperOpening(value: unknown): number {
  const n = toNumber(value) ?? 0;
  const percent = n === 1 ? 100 : n;
  return Math.min(100, Math.max(0, percent));
}

export function damperAngle(value: unknown): number {
  return 0.9 * damperOpening(value);
}

// Seconds per cycle of the chiller's internal flows at `load` per cent.
export function chillerFlowPeriod(load: unknown): number {
  return Math.max(1, 4 - ((toNumber(load) ?? 0) / 100) * 3);
}

// The types drawn still while editing, whatever their tags read.
export const kIdleWhileEditing = new Set(['CentrifugalFan2D', 'DirectCoupledFan2D', 'DPSensor2D', 'AbsorptionChiller2D', 'CoolingTower2D']);

// ---------------------------------------------------------------- command buttons

export const kAlarmButtons = new Set(['AlarmButton', 'HiAlarmButton', 'LoAlarmButton']);
// Shown by state, never written from.
export const kNeverWrite = new Set(['FireButton2D', 'PageSelectButton']);

export function commandTarget(comp: Record<string, unknown>): string | undefined {
  const type = typeof comp.type === 'string' ? comp.type : '';
  const roles = kAlarmButtons.has(type) ? ['action', 'alarm', 'sts'] : ['action', 'sts', 'val'];
  for (const role of roles) {
    const id = boundId(comp, role);
    if (id !== undefined) return id;
  }
  return undefined;
}

export function commandValue(reading: HvacReading): NormalizedValue {
  const roles = kAlarmButtons.has(typeOf(reading)) ? ['alarm', 'sts'] : ['sts', 'val'];
  for (const role of roles) {
    const value = tagValue(reading, role);
    if (value !== undefined) return value;
  }
  return 0;
}

export interface ButtonCommand {
  tagId: string;
  value: NormalizedValue;
}

// What a click sends: only in monitoring, never for the display-only buttons or a disabled one,
// and nothing without a target.
export function buttonCommand(reading: HvacReading, isEditMode: boolean, disabled: boolean): ButtonCommand | undefined {
  if (isEditMode || disabled || kNeverWrite.has(typeOf(reading))) return undefined;
  const tagId = commandTarget(reading.comp);
  return tagId === undefined ? undefined : { tagId, value: commandValue(reading) };
}

export interface ButtonColours {
  surface: string;
  shadow: string;
  highlight: string;
  text: string;
  ring?: string;
}

const kRed: ButtonColours = { surface: '#DF0015', shadow: '#8A000A', highlight: '#FF4D4D', text: '#FFFF00' };
const kBlue: ButtonColours = { surface: '#00A1F8', shadow: '#005B9A', highlight: '#4DB8FF', text: '#ffffff' };
const kAmber: ButtonColours = { surface: '#FFB300', shadow: '#B37700', highlight: '#FFD54F', text: '#FF4500' };
const kOpRed: ButtonColours = { surface: '#DF001E', shadow: '#8A0010', highlight: '#FF4D4D', text: '#ffffff' };
const kClBlue: ButtonColours = { surface: '#08ADF3', shadow: '#006A9A', highlight: '#4DB8FF', text: '#ffffff' };
const kStartRed: ButtonColours = { surface: '#DA0108', shadow: '#8A0004', highlight: '#FF4D4D', text: '#FFFF00' };
const kStopBlue: ButtonColours = { surface: '#009DF7', shadow: '#005F9E', highlight: '#4DB8FF', text: '#ffffff' };
const kWinter: ButtonColours = { surface: '#ea580c', shadow: '#9a3412', highlight: '#fdba74', text: '#ffffff' };
const kFireBright: ButtonColours = { surface: '#E63600', shadow: '#8A2000', highlight: '#FF7A45', text: '#FFFF00', ring: '#FFD700' };
const kFireDark: ButtonColours = { surface: '#CC2200', shadow: '#7A1400', highlight: '#E65C33', text: '#FF4500', ring: '#FFAA00' };
const kFireIdle: ButtonColours = { surface: '#0066CC', shadow: '#003366', highlight: '#3399FF', text: '#ffffff', ring: '#99CCFF' };
const kPagePressed: ButtonColours = { surface: '#FFD700', shadow: '#B8860B', highlight: '#FFFF66', text: '#111827' };
const kPageIdle: ButtonColours = { surface: '#475569', shadow: '#1e293b', highlight: '#94a3b8', text: '#ffffff' };

export type ButtonShape = 'pill' | 'circle';

export interface ButtonLook {
  shape: ButtonShape;
  // A dictionary key, or the caption itself (PageSelectButton).
  textKey?: string;
  text?: string;
  colours: ButtonColours;
  // Alternates with `colours` every 500 ms while set.
  blink?: ButtonColours;
}

export interface ButtonState {
  // The symbol's own sts input (OpClButton, StartStopButton).
  stsInput: unknown;
  // PageSelectButton's local pressed look.
  pressed: boolean;
  caption: string | undefined;
}

interface PillRow {
  on: (reading: HvacReading, state: ButtonState) => boolean;
  onKey: string;
  offKey: string;
  onColours: ButtonColours;
  offColours: ButtonColours;
}

const stsInputAbove0 = (_r: HvacReading, s: ButtonState) => (toNumber(s.stsInput) ?? 0) > 0;

const kPills: Readonly<Record<string, PillRow>> = {
  AutoManualButton: { on: isExactlyOn, onKey: 'hvac.auto', offKey: 'hvac.manual', onColours: kRed, offColours: kBlue },
  OnOffButton: { on: isRunning, onKey: 'hvac.on', offKey: 'hvac.off', onColours: kRed, offColours: kBlue },
  OpenCloseButton: { on: isExactlyOn, onKey: 'hvac.open', offKey: 'hvac.close', onColours: kRed, offColours: kBlue },
  OpClButton: { on: stsInputAbove0, onKey: 'hvac.op', offKey: 'hvac.cl', onColours: kOpRed, offColours: kClBlue },
  StartStopButton: { on: stsInputAbove0, onKey: 'hvac.start', offKey: 'hvac.stop', onColours: kStartRed, offColours: kStopBlue },
  // No status tag reads as 0: summer.
  SeasonToggleButton: { on: (r) => (tagNumber(r, 'sts') ?? 0) === 0, onKey: 'hvac.summer', offKey: 'hvac.winter', onColours: kBlue, offColours: kWinter },
  DehumidifyButton: { on: isRunning, onKey: 'hvac.dehumidifying', offKey: 'hvac.dehumidify', onColours: kRed, offColours: kBlue },
  UseUnuseButton: { on: isRunning, onKey: 'hvac.inUse', offKey: 'hvac.notInUse', onColours: kRed, offColours: kBlue },
};

const kAlarmTexts: Readonly<Record<string, string>> = { AlarmButton: 'hvac.al', HiAlarmButton: 'hvac.hi', LoAlarmButton: 'hvac.lo' };

export const kButtonTypes: readonly string[] = [...Object.keys(kPills), ...Object.keys(kAlarmTexts), 'FireButton2D', 'PageSelectButton'];

export const kPageSelectDefault = 'AH1';

export function buttonLook(type: string, reading: HvacReading, state: ButtonState): ButtonLook | undefined {
  const pill = kPills[type];
  if (pill) {
    const on = pill.on(reading, state);
    return { shape: 'pill', textKey: on ? pill.onKey : pill.offKey, colours: on ? pill.onColours : pill.offColours };
  }
  const alarmText = kAlarmTexts[type];
  if (alarmText) return isAlarm(reading) ? { shape: 'circle', textKey: alarmText, colours: kRed, blink: kAmber } : { shape: 'circle', textKey: alarmText, colours: kBlue };
  if (type === 'FireButton2D') return isAlarm(reading) ? { shape: 'circle', textKey: 'hvac.fire', colours: kFireBright, blink: kFireDark } : { shape: 'circle', textKey: 'hvac.fire', colours: kFireIdle };
  if (type === 'PageSelectButton') return { shape: 'pill', text: state.caption ?? kPageSelectDefault, colours: state.pressed ? kPagePressed : kPageIdle };
  return undefined;
}

// The colours shown in blink phase `phase` (false: the first set).
export function blinkColours(look: ButtonLook, phase: boolean): ButtonColours {
  return phase && look.blink ? look.blink : look.colours;
}

// ---------------------------------------------------------------- equipment

export function recordColour(comp: Record<string, unknown>, fallback: string, useStyleBackground = false): string {
  return str(comp.color) ?? (useStyleBackground ? str(styleOf(comp).backgroundColor) : undefined) ?? fallback;
}

export function filterLook(dirty: boolean): { frame: string; pleats: string } {
  return dirty ? { frame: '#450a0a', pleats: '#fca5a5' } : { frame: '#1e293b', pleats: '#f8fafc' };
}

export const kDpDefaultValue = 1.54;
export const kDpDefaultUnit = 'INCH WC';
export const kTemperatureDefault = 24.5;
export const kTemperatureLabel = 'TE-01';

// A shown number: the value as it came when it is a number, else the default.
export function shownNumber(value: unknown, fallback: number): number {
  return toNumber(value) ?? fallback;
}

export function sensorLamp(active: boolean): string {
  return active ? '#22c55e' : '#334155';
}

export function heatDetectorLamp(alarm: boolean, phase: boolean): string {
  if (!alarm) return '#475569';
  return phase ? '#5a0a0a' : '#f03030';
}

export function chillerLamps(running: boolean, alarm: boolean): { alarm: string; run: string; flow: string } {
  return { alarm: alarm ? '#ff1111' : '#00ff44', run: running ? '#11ff44' : '#113311', flow: running ? '#11aaff' : '#112233' };
}

export const kBlinkMs = 500;

// A drawing's own reading: the bound val tag's value (its loaded value while editing), else the
// record's stored value; undefined with neither.
export function valReading(reading: HvacReading): NormalizedValue | undefined {
  const fromTag = tagValue(reading, 'val');
  if (fromTag !== undefined) return fromTag;
  const own = reading.comp.val;
  return typeof own === 'number' || (typeof own === 'string' && own.trim() !== '') ? own : undefined;
}

export function formatReading(value: number, decimals = 2): string {
  return value.toFixed(decimals);
}

// ---------------------------------------------------------------- canvas-drawn members

export interface CasingLook {
  body: (number | string)[];
  rail: (number | string)[];
  edge: string;
  edgeOpacity: number;
  edgeWidth: number;
}

export function casingLook(dark: boolean): CasingLook {
  return dark
    ? { body: [0, '#1e293b', 1, '#0f172a'], rail: [0, '#64748b', 1, '#0f172a'], edge: '#000000', edgeOpacity: 1, edgeWidth: 6 }
    : { body: [0, '#ffffff', 1, '#cbd5e1'], rail: [0, '#f8fafc', 0.5, '#94a3b8', 1, '#334155'], edge: '#020617', edgeOpacity: 0.8, edgeWidth: 2 };
}

export function displayLook(dark: boolean): { fill: (number | string)[]; outline: string; text: string; caption: string } {
  return dark
    ? { fill: [0, '#1e293b', 1, '#0f172a'], outline: '#475569', text: '#e2e8f0', caption: '#64748b' }
    : { fill: [0, '#ffffff', 1, '#cbd5e1'], outline: '#94a3b8', text: '#0f172a', caption: '#475569' };
}
