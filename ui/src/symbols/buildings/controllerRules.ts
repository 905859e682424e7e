// The controllers' states: running while `val` > 0; the lamps, LEDs and display that show it.
import { parseDecimal } from '../../polling/tagValues';

export function controllerRunning(val: unknown): boolean {
  const n = parseDecimal(val);
  return n !== undefined && n > 0;
}

export const kBrandColours = ['#3b82f6', '#1d4ed8'] as const;

export function runLamp(running: boolean): string {
  return running ? '#a3e635' : '#475569';
}

export function ddcLampRing(running: boolean): string {
  return running ? '#65a30d' : '#334155';
}

export const kPlcModules = 7;

// The rack's module LEDs: the fifth and later are red.
export function plcModuleLed(index: number): string {
  return index >= 4 ? '#ef4444' : '#22c55e';
}

export const kDdcLeds = ['#22c55e', '#eab308', '#ef4444'] as const;

export function inverterDisplay(running: boolean): { text: string; colour: string } {
  return running ? { text: ' 60.0', colour: '#e2e8f0' } : { text: '  0.0', colour: '#ef4444' };
}

export function panelLamp(running: boolean): string {
  return running ? '#22c55e' : '#ef4444';
}

export function captionSize(style: Record<string, unknown> | null | undefined): number {
  const n = Number(style?.labelFontSize);
  return Number.isFinite(n) && n > 0 ? n : 12;
}
