// Value texts of the page: the value box's value and unit, in-place node texts, tank fills and
// lamps, and the signature that tells a component whether its values changed.
import { parseDecimal, type NormalizedValue } from '../../polling/tagValues';
import { boundTag, type RuntimeComponent } from './componentInputs';

// Absent and empty both mean one decimal (the editor offers empty as "automatic").
export function decimalsOf(value: unknown): number {
  if (value === undefined || value === null || value === '') return 1;
  const n = parseDecimal(value);
  return n === undefined || n < 0 ? 1 : Math.min(Math.trunc(n), 10);
}

export function formatValue(value: unknown, decimals: unknown): string {
  const n = typeof value === 'boolean' ? undefined : parseDecimal(value);
  if (n === undefined) return value === undefined || value === null ? '' : String(value);
  return n.toFixed(decimalsOf(decimals));
}

export function withUnit(text: string, unit: string | undefined): string {
  return unit ? `${text} ${unit}` : text;
}

function nonEmpty(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

// The value box: val2 when present, else val; unit from the style, the component, else its tag.
export function valueBoxText(
  component: RuntimeComponent,
  val: NormalizedValue | undefined,
  val2: NormalizedValue | undefined,
  tagUnit: (tagId: string) => string | undefined,
): string {
  const shown = val2 !== undefined ? val2 : val;
  const valTag = boundTag(component, 'val');
  const unit = nonEmpty(component.style?.unit) ?? nonEmpty(component.unit) ?? (valTag !== undefined ? tagUnit(valTag) : undefined);
  return withUnit(formatValue(shown, component.style?.decimals), unit);
}

export function settingButtonUnit(component: RuntimeComponent, tagUnit: (tagId: string) => string | undefined): string | undefined {
  const own = nonEmpty(component.style?.unit);
  if (own !== undefined) return own;
  const tag = boundTag(component, 'action') ?? boundTag(component, 'sts') ?? boundTag(component, 'val');
  return tag !== undefined ? tagUnit(tag) : undefined;
}

export interface TankFill {
  level: number;
  fillHeight: number;
  fillY: number;
  text: string;
}

// The fill sits on the body's bottom, two units above it for the fill and its surface.
export function tankFill(value: unknown, bodyY: number, bodyHeight: number): TankFill {
  const raw = parseDecimal(value) ?? 0;
  const level = Math.min(100, Math.max(0, raw));
  const fillHeight = (bodyHeight * level) / 100;
  return { level, fillHeight, fillY: bodyY + bodyHeight - fillHeight - 2, text: `${level.toFixed(1)}%` };
}

export const kLampOn = { fill: '#10b981', glow: '#34d399' } as const;
export const kLampOff = { fill: '#059669' } as const;

export function lampState(value: unknown): { fill: string; glow?: string } {
  const n = parseDecimal(value);
  return n !== undefined && n > 0 ? kLampOn : kLampOff;
}

// A bypass element is on for 1 or "true" in any letter case.
export function bypassOn(value: unknown): boolean {
  if (value === 1 || value === true) return true;
  const text = String(value ?? '').trim().toLowerCase();
  return text === 'true' || parseDecimal(text) === 1;
}

function signaturePart(value: unknown): string {
  const n = typeof value === 'number' ? value : undefined;
  return n !== undefined ? String(Math.round(n * 1000) / 1000) : String(value ?? '');
}

// For every binding the value (numbers to 3 decimals) and the unit, then the stale flag: a
// component redraws only when this text changed.
export function componentSignature(
  component: RuntimeComponent,
  valueOf: (tagId: string) => unknown,
  unitOf: (tagId: string) => string | undefined,
  stale: boolean,
): string {
  const parts: string[] = [];
  for (const role of Object.keys(component.tags ?? {})) {
    if (role === 'actionValue' || role === 'actionValueMode') continue;
    const tagId = boundTag(component, role);
    if (tagId === undefined) continue;
    parts.push(`${signaturePart(valueOf(tagId))}_${unitOf(tagId) ?? ''}`);
  }
  parts.push(stale ? 'stale' : 'live');
  return parts.join(',');
}

// One in-place update a second; an event inside that second is not lost but runs when the second
// is over, so the page never keeps showing older values than the store holds.
export class ThrottledUpdate {
  private lastRun = Number.NEGATIVE_INFINITY;
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly run: () => void,
    private readonly now: () => number = () => Date.now(),
    private readonly periodMs = 1000,
    private readonly schedule: (fn: () => void, ms: number) => ReturnType<typeof setTimeout> = (fn, ms) => setTimeout(fn, ms),
    private readonly cancel: (timer: ReturnType<typeof setTimeout>) => void = (timer) => clearTimeout(timer),
  ) {}

  request(): void {
    const since = this.now() - this.lastRun;
    if (since >= this.periodMs) {
      this.fire();
      return;
    }
    if (this.timer === undefined) this.timer = this.schedule(() => this.fire(), this.periodMs - since);
  }

  dispose(): void {
    if (this.timer !== undefined) this.cancel(this.timer);
    this.timer = undefined;
  }

  private fire(): void {
    this.dispose();
    this.lastRun = this.now();
    this.run();
  }
}
