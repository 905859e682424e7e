// Colours and positions of the switch family, on or off ("on" is a value above 0).
import { parseDecimal } from '../../polling/tagValues';

export function isOn(val: unknown): boolean {
  const n = parseDecimal(val);
  return n !== undefined && n > 0;
}

export interface ToggleLook {
  track: string;
  knob: string;
  knobAtRight: boolean;
  text: 'ON' | 'OFF';
  fontSize: number;
}

export function toggleLook(on: boolean, h: number): ToggleLook {
  const fontSize = Math.min(13, 0.45 * h);
  return on
    ? { track: '#10b981', knob: '#059669', knobAtRight: true, text: 'ON', fontSize }
    : { track: '#334155', knob: '#0f172a', knobAtRight: false, text: 'OFF', fontSize };
}

export function selectorAngle(on: boolean): number {
  return on ? 45 : -45;
}

export interface CapLook {
  cap: string;
  pressed: boolean;
  // A hard shadow under a raised cap: its colour and how far below.
  shadow?: { colour: string; offset: number };
}

export function pushButtonLook(colour: 'green' | 'red', on: boolean): CapLook {
  if (colour === 'green') return on ? { cap: '#10b981', pressed: true } : { cap: '#059669', pressed: false, shadow: { colour: '#047857', offset: 2 } };
  return on ? { cap: '#ef4444', pressed: true } : { cap: '#dc2626', pressed: false, shadow: { colour: '#991b1b', offset: 2 } };
}

export const kStopCollar = '#facc15';
export const kStopRim = '#ca8a04';

export interface StopLook extends CapLook {
  inner: string;
  innerOpacity: number;
}

export function emergencyStopLook(on: boolean): StopLook {
  return on
    ? { cap: '#ef4444', pressed: true, inner: '#fca5a5', innerOpacity: 0.3 }
    : { cap: '#b91c1c', pressed: false, shadow: { colour: '#000000', offset: 3 }, inner: '#ef4444', innerOpacity: 0.3 };
}

export const kRockerHousing = '#1e293b';

export function rockerLook(on: boolean): { rocker: string; atTop: boolean } {
  return on ? { rocker: '#ef4444', atTop: true } : { rocker: '#334155', atTop: false };
}

export function slideKnob(on: boolean): string {
  return on ? '#10b981' : '#ef4444';
}

export interface LampLook {
  lamp: string;
  outline: string;
  leverRaise: number;
  radius: number;
}

export function switchLampLook(on: boolean, w: number): LampLook {
  return { lamp: on ? '#10b981' : '#059669', outline: '#047857', leverRaise: on ? 12 : 0, radius: 0.3 * w };
}

export function switchPanelLook(on: boolean): { fill: string; edge: string; text: 'ON' | 'OFF' } {
  return on ? { fill: '#10b981', edge: '#059669', text: 'ON' } : { fill: '#f8fafc', edge: '#cbd5e1', text: 'OFF' };
}
