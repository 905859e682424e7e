// Numeric fields store what their input parses to, except where that is no number: an emptied
// or unreadable field keeps the value it had (a NaN would be written as null and read back as
// nothing), falls back to the field's default where it has one, and drops an optional limit.
export interface NumericRule {
  // Empty input removes the key (the "no limit" of min and max).
  emptyDrops?: boolean;
  // What an unreadable input stores instead of keeping the old value.
  fallback?: number;
  min?: number;
  max?: number;
  integer?: boolean;
}

export type NumericOutcome = { kind: 'set'; value: number } | { kind: 'keep' } | { kind: 'drop' };

export function numericInput(text: string, rule: NumericRule = {}): NumericOutcome {
  const trimmed = text.trim();
  if (trimmed === '' && rule.emptyDrops) return { kind: 'drop' };
  let value = trimmed === '' ? NaN : Number(trimmed);
  if (!Number.isFinite(value)) {
    if (rule.fallback === undefined) return { kind: 'keep' };
    value = rule.fallback;
  }
  if (rule.integer) value = Math.trunc(value);
  if (rule.min !== undefined) value = Math.max(rule.min, value);
  if (rule.max !== undefined) value = Math.min(rule.max, value);
  return { kind: 'set', value };
}
