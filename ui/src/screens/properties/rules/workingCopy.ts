// The copy of a component record the property editor edits: the objects a tab writes into are
// present, and the style takes the older top-level appearance fields as its fallbacks.
import type { ComponentRecord } from '../../../canvas/model';
import { hasRole } from '../../../canvas/symbol';

const kDefaultButtonBackground = '#3b82f6';

const objectOr = (value: unknown): Record<string, unknown> =>
  value && typeof value === 'object' && !Array.isArray(value) ? { ...(value as Record<string, unknown>) } : {};
const given = (value: unknown) => value !== undefined && value !== null && value !== '';

export function makeWorkingCopy(record: ComponentRecord): ComponentRecord {
  const copy: ComponentRecord = structuredClone(record);
  copy.tags = objectOr(record.tags);
  copy.alarms = objectOr(record.alarms);
  copy.animations = objectOr(record.animations);
  const style = objectOr(record.style);
  const fallback = (key: string, ...values: unknown[]) => {
    if (given(style[key])) return;
    const found = values.find(given);
    if (found !== undefined) style[key] = found;
  };
  fallback('strokeColor', record.color);
  fallback('fontSize', record.fontSize);
  fallback('textColor', record.fill, record.color);
  if (hasRole(record.type, 'fillIsBackground')) fallback('backgroundColor', record.fill, record.color, kDefaultButtonBackground);
  copy.style = style;
  return copy;
}
