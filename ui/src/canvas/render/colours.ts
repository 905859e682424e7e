// Colour texts as the render worker reads them: red, green, blue and alpha in 0..1, cached by text.
import { kCssColourNames } from './cssColourNames';

export type Rgba = readonly [number, number, number, number];

const kNone: Rgba = [0, 0, 0, 0];

function hex(digits: string): Rgba {
  const pair = (i: number) => parseInt(digits.slice(i, i + 2), 16);
  const r = pair(0);
  const g = pair(2);
  const b = pair(4);
  if ([r, g, b].some(Number.isNaN)) return kNone;
  const a = digits.length === 8 ? pair(6) / 255 : 1;
  return [r / 255, g / 255, b / 255, Number.isNaN(a) ? 1 : a];
}

export function parseColour(text: unknown): Rgba {
  if (typeof text !== 'string') return kNone;
  const t = text.trim().toLowerCase();
  if (t === '') return kNone;
  if (t.startsWith('rgb')) {
    const numbers = (t.match(/[-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?/g) ?? []).map(Number);
    const channel = (i: number) => (Number.isFinite(numbers[i]) ? numbers[i]! / 255 : 0);
    const alpha = numbers[3];
    return [channel(0), channel(1), channel(2), alpha !== undefined && Number.isFinite(alpha) ? alpha : 1];
  }
  if (t.startsWith('#')) {
    const digits = t.slice(1);
    if (digits.length === 3) return hex([...digits].map((d) => d + d).join(''));
    if (digits.length === 6 || digits.length === 8) return hex(digits);
    return kNone;
  }
  if (t === 'transparent') return kNone;
  const named = kCssColourNames[t];
  return named ? hex(named) : kNone;
}

// Insertion-ordered: past the limit the oldest inserted text goes.
export class ColourCache {
  private readonly entries = new Map<string, Rgba>();
  constructor(private readonly limit = 2000) {}

  get(text: unknown): Rgba {
    if (typeof text !== 'string' || text === '') return kNone;
    const known = this.entries.get(text);
    if (known) return known;
    const parsed = parseColour(text);
    this.entries.set(text, parsed);
    if (this.entries.size > this.limit) this.entries.delete(this.entries.keys().next().value!);
    return parsed;
  }

  has(text: string): boolean {
    return this.entries.has(text);
  }

  get size(): number {
    return this.entries.size;
  }
}

// A canvas colour from 0..1 channels: scaled by 255 and truncated.
export function cssOf(r: number, g: number, b: number, a: number): string {
  return `rgba(${Math.trunc(r * 255)},${Math.trunc(g * 255)},${Math.trunc(b * 255)},${a})`;
}
