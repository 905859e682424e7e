// A bound tag reference read from the grouped tag map the poller publishes.
export type GroupedTags = Record<string, Record<string, { value?: unknown } | undefined> | undefined>;

function own<T>(record: Record<string, T> | undefined, key: string): T | undefined {
  return record !== null && typeof record === 'object' && Object.hasOwn(record, key) ? record[key] : undefined;
}

// The id as it stands first (an id may itself hold a dot, "AHU_BASE.OA_Temp"); then "TYPE.id"
// for exactly one dot.
export function resolveTag(ref: string, map: GroupedTags): { value?: unknown } | undefined {
  for (const group in map) {
    const entry = own(map[group], ref);
    if (entry) return entry;
  }
  const dot = ref.indexOf('.');
  if (dot > 0 && ref.indexOf('.', dot + 1) < 0) return own(own(map, ref.slice(0, dot)) ?? undefined, ref.slice(dot + 1));
  return undefined;
}

// Comparison of a bound value with the animation's condition; other operators mean "above 0".
export function animationActive(d: number, onState: unknown, onValue: unknown): boolean {
  const n = typeof onValue === 'number' ? onValue : Number(onValue);
  const v = Number.isFinite(n) && onValue !== '' && onValue !== null ? n : 0;
  switch (onState) {
    case '>':
      return d > v;
    case '<':
      return d < v;
    case '>=':
      return d >= v;
    case '<=':
      return d <= v;
    case '==':
      return d === v;
    case '!=':
      return d !== v;
    default:
      return d > 0;
  }
}

export function numeric(value: unknown): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}
