// Labels and names of new, pasted and duplicated components, and the unique label of a saved one.
import { hasRole } from '../symbol';
import { isDrawable } from './records';

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The base of a new component's label: the type's name in the interface's language, as the
// palette shows it without its note in parentheses ("보일러 (난방/급탕)" gives "보일러"); a type
// the dictionary does not name keeps its type string. An operator reads labels in status pop-ups
// and the keypad's title, so an internal name such as "CentrifugalPump" is no label.
export function labelBase(type: string, t: (key: string) => string): string {
  if (type === 'Boiler') return t('palette.boiler');
  const key = `symbol.${type}`;
  const named = t(key);
  if (named === key) return type;
  return named.replace(/\s*\([^()]*\)\s*$/, '').trim() || type;
}

// The base of a pasted copy: the source label without trailing digits and a "(Copy)"/"(Dup)" mark.
export function pastedBase(label: string): string {
  return label
    .replace(/\s*\((copy|dup)\)\s*$/i, '')
    .replace(/\d+$/, '')
    .replace(/\s*\((copy|dup)\)\s*$/i, '')
    .trim();
}

// base, then base2, base3 ...: one more than the largest number among labels of the form base
// or base + digits (any letter case; base alone counts as 1).
export function nextLabel(base: string, labels: readonly string[]): string {
  const pattern = new RegExp(`^${escape(base)}(\\d*)$`, 'i');
  let n = 0;
  let exists = false;
  for (const label of labels) {
    const m = pattern.exec(label);
    if (!m) continue;
    exists = true;
    n = Math.max(n, m[1] ? Number(m[1]) : 1);
  }
  return n > 0 || exists ? `${base}${n + 1}` : base;
}

// Names follow base, base_2, base_3 ...
export function nextName(base: string, names: readonly string[]): string {
  const pattern = new RegExp(`^${escape(base)}(?:_(\\d+))?$`, 'i');
  let n = 0;
  for (const name of names) {
    const m = pattern.exec(name);
    if (m) n = Math.max(n, m[1] ? Number(m[1]) : 1);
  }
  return n > 0 ? `${base}_${n + 1}` : base;
}

const shownLabel = (c: { label?: unknown; type?: unknown }) =>
  typeof c.label === 'string' && c.label !== '' ? c.label : typeof c.type === 'string' ? c.type : '';

// The label a saved component keeps: its own unless another component of the page already shows
// it, then the base without trailing digits and one more than the largest number after it.
export function savedLabel(component: { id?: unknown; label?: unknown; type?: unknown }, others: readonly unknown[]): string {
  const label = (typeof component.label === 'string' && component.label) || (typeof component.type === 'string' && component.type) || 'Component';
  // Texts and cards, saved from the component settings, may share their label.
  if (hasRole(component.type, 'sharedLabel')) return label;
  const otherLabels = others
    .filter((c) => isDrawable(c) && c.id !== component.id)
    .map((c) => shownLabel(c as { label?: unknown; type?: unknown }));
  if (!otherLabels.includes(label)) return label;
  const base = label.replace(/\d+$/, '');
  const pattern = new RegExp(`^${escape(base)}(\\d+)`);
  let n = 0;
  for (const other of otherLabels) {
    if (other === base) n = Math.max(n, 1);
    const m = pattern.exec(other);
    if (m) n = Math.max(n, Number(m[1]));
  }
  return `${base}${n + 1}`;
}
