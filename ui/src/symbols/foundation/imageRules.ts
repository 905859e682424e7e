// What an image symbol shows and how it moves, as functions of its record, values and the clock.
import { parseDecimal } from '../../polling/tagValues';

export interface ImageRecord {
  type?: unknown;
  src?: unknown;
  customRasterSrc?: unknown;
  image?: unknown;
  label?: unknown;
  showLabel?: unknown;
  isEquipment?: unknown;
  animations?: { type?: unknown; activeColor?: unknown } | null;
  tags?: Record<string, unknown> | null;
  style?: Record<string, unknown> | null;
}

export type ImageAnimation = 'none' | 'spin' | 'blink' | 'color' | 'fill';

export const kHeatingCoilType = 'WaterTankHeatingCoilFull';
export const kFixedPictures: Readonly<Record<string, string>> = {
  CoolingTowerIsometric: 'graphics/Chillers/cooling_tower_isometric.svg',
  AbsorptionChillerIsometric: 'graphics/Chillers/absorption-chiller.svg',
};
export const kHeatingCoilOn = 'graphics/webp/heating_coil_on.webp';
export const kHeatingCoilOff = 'graphics/webp/heating_coil_off.webp';
export const kGlowColour = '#10b981';
export const kDefaultActiveColour = '#10b981';

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function bound(record: ImageRecord, role: string): boolean {
  const id = record.tags?.[role];
  return typeof id === 'string' && id.trim() !== '';
}

export function imageSrc(record: ImageRecord, sts: unknown): string | undefined {
  const type = text(record.type) ?? '';
  if (type === kHeatingCoilType) return parseDecimal(sts) === 1 ? kHeatingCoilOn : kHeatingCoilOff;
  if (Object.hasOwn(kFixedPictures, type)) return kFixedPictures[type];
  return text(record.src) ?? text(record.customRasterSrc) ?? text(record.image);
}

export function animationOf(record: ImageRecord): ImageAnimation {
  const kind = record.animations?.type;
  return kind === 'spin' || kind === 'blink' || kind === 'color' || kind === 'fill' ? kind : 'none';
}

// On: the sts tag's value > 0, or val rounded to one decimal > 0.
export function imageOn(sts: unknown, val: unknown): boolean {
  const s = parseDecimal(sts);
  if (s !== undefined && s > 0) return true;
  const v = parseDecimal(val);
  return v !== undefined && Math.round(v * 10) / 10 > 0;
}

export function glows(record: ImageRecord, on: boolean): boolean {
  return on && (record.isEquipment === true || bound(record, 'sts') || bound(record, 'val'));
}

// Every 500 ms between the style opacity and 30 % of it.
export function blinkOpacity(now: number, base: number): number {
  return Math.floor(now / 500) % 2 === 0 ? base : base * 0.3;
}

export function isCoolingTower(record: ImageRecord, src: string | undefined): boolean {
  const mark = 'cooling_tower_isometric';
  return (text(record.label) ?? '').includes(mark) || (src ?? '').includes(mark);
}

export const kSpinStep = 3;
export const kFanStep = 12;

export function nextRotation(current: number, step: number): number {
  return (current + step) % 360;
}

// The fill level: lvl, else val, within 0..100.
export function fillLevel(lvl: unknown, val: unknown): number {
  const n = parseDecimal(lvl) ?? parseDecimal(val) ?? 0;
  return Math.min(100, Math.max(0, n));
}

// The red, green and blue of a #rgb or #rrggbb colour; the active default otherwise.
export function rgbOf(colour: unknown): [number, number, number] {
  const c = typeof colour === 'string' ? colour.trim() : '';
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(c);
  if (short) return [parseInt(short[1]! + short[1]!, 16), parseInt(short[2]! + short[2]!, 16), parseInt(short[3]! + short[3]!, 16)];
  const long = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})/i.exec(c);
  if (long) return [parseInt(long[1]!, 16), parseInt(long[2]!, 16), parseInt(long[3]!, 16)];
  const rgb = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)/i.exec(c);
  if (rgb) return [Number(rgb[1]), Number(rgb[2]), Number(rgb[3])];
  return c === kDefaultActiveColour ? [16, 185, 129] : rgbOf(kDefaultActiveColour);
}

export function activeColour(record: ImageRecord): string {
  return text(record.animations?.activeColor) ?? kDefaultActiveColour;
}

export interface SteamPuff {
  x: number;
  y: number;
  opacity: number;
  scale: number;
}

// Puff k of five, rising from the outlet over 3 s, 600 ms apart.
export function steamPuff(now: number, k: number, width: number, height: number): SteamPuff {
  const p = (((now + 600 * k) % 3000) + 3000) % 3000 / 3000;
  return {
    x: Math.sin(2 * Math.PI * p + k) * 0.2 * width * p,
    y: -0.6 * height * p,
    opacity: p < 0.2 ? (p / 0.2) * 0.5 : 0.6 * (1 - p),
    scale: 1 + 1.5 * p,
  };
}
