// Rules of the plant panels and the tank, pit and parking-fan views: colours by level, the sump
// geometry and floats, the pits' demonstration cycle, drifts and the views' SVG ids.
import { bypassOn } from '../../canvas/runtime/valueDisplay';

// A source of numbers in [0, 1); the panels take Math.random unless given another.
export type RandomSource = () => number;

type Rgb = readonly [number, number, number];
export const kRed: Rgb = [239, 68, 68];
export const kBlue: Rgb = [59, 130, 246];
export const kAmber: Rgb = [234, 179, 8];
export const kGreen: Rgb = [34, 197, 94];

export function rgba([r, g, b]: Rgb, opacity: number): string {
  return `rgba(${r}, ${g}, ${b}, ${opacity})`;
}

export function storageTankColour(level: number, opacity: number): string {
  if (level >= 80) return rgba(kRed, opacity);
  if (level >= 30) return rgba(kBlue, opacity);
  return rgba(kAmber, opacity);
}

export function fireTankColour(level: number, opacity: number): string {
  if (level <= 30) return rgba(kRed, opacity);
  if (level <= 50) return rgba(kAmber, opacity);
  return rgba(kBlue, opacity);
}

export function septicColour(): string {
  return rgba(kGreen, 0.7);
}

export function clampLevel(level: number): number {
  return Math.min(100, Math.max(0, level));
}

// A tag value as a level; the fallback when missing or not a number.
export function levelOf(value: unknown, fallback: number): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : fallback;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    return Number.isFinite(n) ? n : fallback;
  }
  return fallback;
}

function isBound(tags: Record<string, unknown> | undefined, key: string): boolean {
  return typeof tags?.[key] === 'string' && (tags[key] as string) !== '';
}

// A tank's level: its lvl tag, else its val tag; the fallback when neither is bound or the value
// is not a number.
export function tankLevel(tags: Record<string, unknown> | undefined, lvl: unknown, val: unknown, fallback: number): number {
  if (isBound(tags, 'lvl')) return levelOf(lvl, fallback);
  if (isBound(tags, 'val')) return levelOf(val, fallback);
  return fallback;
}

export function boundLevel(tags: Record<string, unknown> | undefined, key: string, value: unknown, fallback: number): number {
  return isBound(tags, key) ? levelOf(value, fallback) : fallback;
}

export function isOne(value: unknown): boolean {
  return value === 1 || value === '1' || value === true;
}

export function percentText(level: number): string {
  return `${Math.round(level)}%`;
}

// The fire-tank badge: its text and fill (the room panel's has no amber).
export function fireBadge(level: number, twoColour = false): { text: string; fill: string } {
  const text = `${percentText(level)}${level <= 50 ? ' ⚠' : ''}`;
  if (level <= 30) return { text, fill: rgba(kRed, 0.3) };
  if (twoColour) return { text, fill: rgba(kBlue, 0.2) };
  if (level <= 50) return { text, fill: rgba(kAmber, 0.3) };
  return { text, fill: rgba(kBlue, 0.2) };
}

// The level label of WaterTank3D shows alarm colours near either end.
export function waterLabelAlarm(level: number): boolean {
  return level >= 80 || level <= 20;
}

export function levelLabelBox(fontSize: number): { width: number; height: number } {
  return { width: Math.max(100, 4 * fontSize), height: Math.max(38, 1.8 * fontSize) };
}

// Sump pit: the water surface's y in its 1100 x 760 view.
export const kSumpBottom = 620;
export const kSumpDepth = 355;
export function sumpSurfaceY(level: number): number {
  return kSumpBottom - (kSumpDepth * clampLevel(level)) / 100;
}

export interface SumpState {
  level: number;
  pump1: boolean;
  pump2: boolean;
  alarm: boolean;
}

export type FloatKey = 'hh' | 'h' | 'm' | 'l';
// Float switches top to bottom, lit or not.
export function sumpFloats(s: SumpState): ReadonlyArray<{ key: FloatKey; lit: boolean }> {
  return [
    { key: 'hh', lit: clampLevel(s.level) >= 90 },
    { key: 'h', lit: s.pump2 },
    { key: 'm', lit: s.pump1 },
    { key: 'l', lit: false },
  ];
}

// SumpTank3DStandalone from its component's tags.
export function standaloneSump(tags: Record<string, unknown> | undefined, val: unknown, sts: unknown, val2: unknown): SumpState {
  const bound = (key: string) => isBound(tags, key);
  const level = bound('val') ? (typeof val === 'number' && Number.isFinite(val) ? val : levelOf(val, 0)) : 65;
  return { level, pump1: !bound('sts') || isOne(sts), pump2: isOne(val2), alarm: level >= 90 };
}

// The pits' demonstration states: 0 is the live simulation.
export interface PitDemo {
  level: number;
  pumpA: boolean;
  pumpB: boolean;
  alarm: boolean;
  tagKey: string;
  colour: string;
  badge: boolean;
}
export const kPitDemos: readonly PitDemo[] = [
  { level: 95, pumpA: true, pumpB: true, alarm: true, tagKey: 'pid.pit.demoHH', colour: '#ef4444', badge: true },
  { level: 75, pumpA: true, pumpB: true, alarm: false, tagKey: 'pid.pit.demoH', colour: '#f97316', badge: true },
  { level: 45, pumpA: true, pumpB: false, alarm: false, tagKey: 'pid.pit.demoM', colour: '#22c55e', badge: false },
  { level: 25, pumpA: false, pumpB: false, alarm: false, tagKey: 'pid.pit.demoL', colour: '#3b82f6', badge: false },
];

export function nextPitState(state: number): number {
  return (state + 1) % (kPitDemos.length + 1);
}

export function pitDemo(state: number): PitDemo | undefined {
  return state >= 1 && state <= kPitDemos.length ? kPitDemos[state - 1] : undefined;
}

export type MarkerKind = 'alarm' | 'warning' | 'running' | 'idle';
export const kMarkerColours: Readonly<Record<MarkerKind, string>> = { alarm: '#ef4444', warning: '#f97316', running: '#3b82f6', idle: '#94a3b8' };

export function markerKind(level: number, anyPump: boolean): MarkerKind {
  if (level >= 80) return 'alarm';
  if (level >= 60) return 'warning';
  return anyPump ? 'running' : 'idle';
}

export function markerDotRadius(level: number): number {
  return 5 + level / 10;
}

export function markerRipples(kind: MarkerKind): boolean {
  return kind === 'alarm' || kind === 'running';
}

export function round(value: number, decimals: number): number {
  const f = 10 ** decimals;
  return Math.round(value * f) / f;
}

// One pit step: [-1, +1), clamped and to one decimal.
export function pitDrift(level: number, random: RandomSource): number {
  return round(clampLevel(level + (random() * 2 - 1)), 1);
}

// One step of a heating value: ± span, optionally clamped.
export function drift(value: number, span: number, random: RandomSource, range?: readonly [number, number]): number {
  const next = value + (random() * 2 - 1) * span;
  return range ? Math.min(range[1], Math.max(range[0], next)) : next;
}

// The heating panel's values: their start and one step of each drift.
export interface HeatingValues {
  supply: number;
  ret: number;
  flow: number;
  pressure: number;
  duty: number;
}
export const kHeatingStart: HeatingValues = { supply: 60.1, ret: 45.5, flow: 120.4, pressure: 420, duty: 65.2 };

export function heatingStep(v: HeatingValues, random: RandomSource): HeatingValues {
  return {
    supply: drift(v.supply, 0.1, random),
    ret: drift(v.ret, 0.1, random),
    flow: drift(v.flow, 0.75, random),
    pressure: drift(v.pressure, 1, random),
    duty: drift(v.duty, 0.25, random, [0, 100]),
  };
}

export interface ChillerReadings {
  supply: number;
  ret: number;
  load: number;
}
export function chillerReadings(random: RandomSource): ChillerReadings {
  return { supply: round(7 + 0.5 * random(), 1), ret: round(12 + 0.5 * random(), 1), load: Math.round(80 + 10 * random()) };
}

// 0 to 2 distinct node indices out of count.
export function alarmedNodes(count: number, random: RandomSource): number[] {
  const n = Math.min(count, Math.floor(random() * 3));
  const picked: number[] = [];
  while (picked.length < n) {
    const i = Math.floor(random() * count);
    if (!picked.includes(i)) picked.push(i);
  }
  return picked;
}

// A parking fan runs only when monitored and its status reads 1 (or "true").
export function fanRunning(isEditMode: boolean, sts: unknown): boolean {
  return !isEditMode && bypassOn(sts);
}

// Ids of one drawing's definitions. Letters and digits stay; every other character becomes
// "_" + its code in hex + "_", so distinct component ids never give the same id.
export function idPart(raw: string): string {
  let out = '';
  for (const ch of raw) out += /[A-Za-z0-9]/.test(ch) ? ch : `_${ch.codePointAt(0)!.toString(16)}_`;
  return out;
}

export function scopedIdBase(prefix: string, componentId: string, instance: string): string {
  return `${prefix}-${idPart(componentId)}-${idPart(instance)}`;
}

// The map's question before a shortcut: a line break, then the route in single quotes.
export function confirmText(head: string, route: string, tail: string): string {
  return `${head}\n'${route}'${tail}`;
}
