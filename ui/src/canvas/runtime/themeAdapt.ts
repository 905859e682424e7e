// Colours of a component as drawn under the light and dark themes. Stored records never change:
// the drawing gets an adapted copy; the cyber theme draws records as they are.
import { hasRole } from '../symbol';
import type { RuntimeComponent } from './componentInputs';

export type CanvasTheme = 'light' | 'dark' | 'cyber';

const kNearWhite = new Set(['#ffffff', 'white', '#f8fafc', '#f1f5f9', '#e2e8f0', '#e5e7eb', '#f3f4f6']);
// "transparent" is not among them: a see-through card made white would hide what lies under it.
const kDarkOrNone = new Set(['#1e293b', '#0f172a', '#111827', '#152238', '#141b2d', '#101726']);

const kSlate = '#1e293b';
const kLightStroke = '#cbd5e1';
const kDarkGlass = 'rgba(255,255,255,0.05)';
const kDarkStroke = 'rgba(255,255,255,0.1)';

function lower(value: unknown): string | undefined {
  return typeof value === 'string' ? value.trim().toLowerCase() : undefined;
}

function nearWhite(value: unknown): boolean {
  const v = lower(value);
  return v !== undefined && kNearWhite.has(v);
}

function darkOrNone(value: unknown): boolean {
  if (value === undefined || value === null || value === '') return true;
  const v = lower(value);
  return v !== undefined && kDarkOrNone.has(v);
}

function black(value: unknown): boolean {
  return lower(value) === '#000000';
}

export function adaptToTheme<C extends RuntimeComponent>(component: C, theme: CanvasTheme): C {
  if (theme === 'cyber') return component;
  const type = typeof component.type === 'string' ? component.type : '';
  const out: RuntimeComponent = { ...component };
  const style: Record<string, unknown> = { ...(component.style ?? {}) };
  if (theme === 'light') {
    if (hasRole(type, 'themedText')) {
      if (nearWhite(out.color)) out.color = kSlate;
      if (nearWhite(out.fill)) out.fill = kSlate;
    }
    if (nearWhite(style.textColor)) style.textColor = kSlate;
    if (nearWhite(style.strokeColor)) style.strokeColor = kLightStroke;
    if (type === 'DashboardCard') {
      if (darkOrNone(out.color)) out.color = '#ffffff';
      if (darkOrNone(style.backgroundColor)) style.backgroundColor = '#ffffff';
      if (darkOrNone(out.fill)) out.fill = '#ffffff';
    }
  } else {
    // Each rule reads the stored colour: a black stroke made white is not then dimmed as white.
    const stroke = style.strokeColor;
    if (nearWhite(stroke)) style.strokeColor = kDarkStroke;
    if (black(style.textColor)) style.textColor = '#ffffff';
    if (hasRole(type, 'themedText') && black(out.color)) out.color = '#ffffff';
    if (hasRole(type, 'themedShape')) {
      if (out.color === undefined || out.color === null || black(out.color)) out.color = '#ffffff';
      if (black(stroke)) style.strokeColor = '#ffffff';
    }
    if (hasRole(type, 'themedPanel')) {
      if (nearWhite(style.backgroundColor)) style.backgroundColor = kDarkGlass;
      if (nearWhite(out.color)) out.color = kDarkGlass;
      if (nearWhite(out.fill)) out.fill = kDarkGlass;
    }
  }
  out.style = style;
  return out as C;
}
