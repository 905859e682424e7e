// Looks of the push buttons, the schedule shortcut and the page-navigation bar.
import { boundId, str, styleOf } from '../foundation/boundValues';

type Rec = Record<string, unknown>;

function num(value: unknown, fallback: number): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? n : fallback;
}

// The control target: action, else sts, else val.
export function controlTagOf(comp: Rec): string | undefined {
  return boundId(comp, 'action') ?? boundId(comp, 'sts') ?? boundId(comp, 'val');
}

export function backgroundOf(comp: Rec, fallback: string): string {
  return str(styleOf(comp).backgroundColor) ?? str(comp.fill) ?? fallback;
}

export interface ButtonLook {
  cornerRadius: number;
  fill: string;
  opacity: number;
  stroke: string;
  strokeWidth: number;
  text: string;
  textColor: string;
  fontSize: number;
}

export const kPressedMs = 1000;
export const kPressedScale = 0.96;
export const kPressedShift = 0.02;

export function buttonLook(comp: Rec, w: number, h: number): ButtonLook {
  const style = styleOf(comp);
  return {
    cornerRadius: 0.12 * Math.min(w, h),
    fill: backgroundOf(comp, '#3b82f6'),
    opacity: num(style.bgOpacity, 1),
    stroke: str(style.strokeColor) ?? 'rgba(255,255,255,0.15)',
    strokeWidth: num(style.strokeWidth, 1),
    text: str(comp.text) ?? str(comp.label) ?? 'Button',
    textColor: str(style.textColor) ?? '#ffffff',
    fontSize: num(style.fontSize, 14),
  };
}

// While pressed: 96 % of the size, moved by 2 % of it, the shadow weaker.
export function pressedTransform(pressed: boolean, w: number, h: number): { scale: number; dx: number; dy: number; shadowOpacity: number } {
  return pressed ? { scale: kPressedScale, dx: kPressedShift * w, dy: kPressedShift * h, shadowOpacity: 0.15 } : { scale: 1, dx: 0, dy: 0, shadowOpacity: 0.35 };
}

export const kScheduleColour = '#059669';
const kScheduleDefaultTexts = new Set(['스케줄', 'ScheduleButton']);

export interface ScheduleLook {
  colour: string;
  cornerRadius: number;
  text: string;
  fontSize: number;
  hoverFill: string;
}

// With six hex digits the 8 % fill is the colour with alpha "14"; otherwise the default green's.
export function hoverFillOf(colour: string): string {
  return /^#[0-9a-fA-F]{6}$/.test(colour) ? `${colour}14` : 'rgba(5, 150, 105, 0.08)';
}

export function scheduleLook(comp: Rec, h: number, w: number, tagName: (id: string) => string | undefined): ScheduleLook {
  const style = styleOf(comp);
  const colour = backgroundOf(comp, kScheduleColour);
  const tag = controlTagOf(comp);
  const own = str(comp.text);
  let text = '📅';
  if (tag !== undefined) text = `📅 ${tagName(tag) ?? tag}`;
  else if (own !== undefined && !kScheduleDefaultTexts.has(own)) text = `📅 ${own}`;
  return {
    colour,
    cornerRadius: 0.18 * Math.min(w, h),
    text,
    fontSize: num(style.fontSize, Math.max(10, 0.32 * h)),
    hoverFill: hoverFillOf(colour),
  };
}

export interface NavLook {
  icon: string | undefined;
  background: string;
  gradient?: [string, string];
  border: string;
  textColor: string;
  caption: string;
  fontSize: number;
  fontWeight: string;
  align: 'left' | 'center' | 'right';
}

const kNavIcons: Record<string, string | undefined> = {
  none: undefined,
  default: '📄',
  alarm: '🔔',
  energy: '⚡',
  trend: '📈',
  schedule: '📅',
  settings: '⚙️',
  logic: '📦',
};

// defaultCaption: the dictionary's text for a bar without a label.
export function navButtonLook(comp: Rec, defaultCaption: string): NavLook {
  const style = styleOf(comp);
  const raw = str(comp.variant);
  const variant = raw !== undefined && Object.hasOwn(kNavIcons, raw) ? raw : 'default';
  const override = str(style.backgroundColor) ?? str(comp.fill);
  const logic = variant === 'logic';
  const align = style.textAlign === 'center' || style.textAlign === 'right' ? style.textAlign : 'left';
  const weight = style.labelFontWeight;
  return {
    icon: kNavIcons[variant],
    background: override ?? (logic ? '#2563eb' : '#1e293b'),
    gradient: logic && override === undefined ? ['#2563eb', '#4f46e5'] : undefined,
    border: logic ? '#3b82f6' : '#475569',
    textColor: logic ? '#ffffff' : '#cbd5e1',
    caption: str(comp.label) ?? defaultCaption,
    fontSize: num(style.labelFontSize, 12),
    fontWeight: typeof weight === 'number' ? String(weight) : str(weight) ?? 'bold',
    align,
  };
}
