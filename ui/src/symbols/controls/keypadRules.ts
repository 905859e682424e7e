// The numeric keypad: what each key does to the entry, and where the panel opens.
export type KeypadKey = '0' | '1' | '2' | '3' | '4' | '5' | '6' | '7' | '8' | '9' | '.' | 'C' | 'BACK' | '+/-' | 'ENTER';

export interface KeypadEntry {
  text: string;
  // No key pressed since opening: the next one replaces the initial value.
  fresh: boolean;
}

export function openEntry(initial: string): KeypadEntry {
  return { text: initial, fresh: true };
}

export function entryShown(entry: KeypadEntry): string {
  return entry.text === '' ? '0' : entry.text;
}

function isDigit(key: KeypadKey): boolean {
  return key.length === 1 && key >= '0' && key <= '9';
}

function toggleSign(text: string): string {
  if (text === '-') return '';
  if (text === '' || Number(text) === 0) return '-';
  if (text.startsWith('-')) return text.slice(1);
  return `-${text}`;
}

// ENTER leaves the entry as it is: the owner submits it.
export function pressKey(entry: KeypadEntry, key: KeypadKey): KeypadEntry {
  if (key === 'ENTER') return entry;
  if (entry.fresh && isDigit(key)) return { text: key, fresh: false };
  if (entry.fresh && key === '.') return { text: '0.', fresh: false };
  const text = entry.text;
  let next = text;
  if (isDigit(key)) next = text === '0' ? key : text + key;
  else if (key === '.') next = text.includes('.') ? text : `${text}.`;
  else if (key === 'C') next = '';
  else if (key === 'BACK') next = text.slice(0, -1);
  else if (key === '+/-') next = toggleSign(text);
  return { text: next, fresh: false };
}

// Rows of four columns; ENTER spans two rows.
export const kKeypadRows: readonly (readonly KeypadKey[])[] = [
  ['7', '8', '9', 'BACK'],
  ['4', '5', '6', 'C'],
  ['1', '2', '3', 'ENTER'],
  ['+/-', '0', '.'],
];

export const kKeypadWidth = 340;
export const kKeypadHeight = 480;
export const kKeypadMargin = 12;

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

function clamp(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, Math.max(low, high)));
}

// Kept 12 px inside the window.
export function keepInside(left: number, top: number, window: { width: number; height: number }): { left: number; top: number } {
  return {
    left: clamp(left, kKeypadMargin, window.width - kKeypadMargin - kKeypadWidth),
    top: clamp(top, kKeypadMargin, window.height - kKeypadMargin - kKeypadHeight),
  };
}

// 12 px right of the anchor, else left of it, else centred; vertically centred on it.
export function keypadPlacement(anchor: Rect, window: { width: number; height: number }): { left: number; top: number } {
  const right = anchor.left + anchor.width + kKeypadMargin;
  const left = anchor.left - kKeypadMargin - kKeypadWidth;
  let x: number;
  if (right + kKeypadWidth <= window.width - kKeypadMargin) x = right;
  else if (left >= kKeypadMargin) x = left;
  else x = (window.width - kKeypadWidth) / 2;
  return keepInside(x, anchor.top + anchor.height / 2 - kKeypadHeight / 2, window);
}
