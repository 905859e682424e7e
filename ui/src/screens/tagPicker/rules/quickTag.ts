// The quick virtual tag of the picker: the kinds the form offers, its key, its initial value and
// the body POST /api/tags receives.

export const kQuickKinds = ['VA', 'VD', 'SV'] as const;
export type QuickKind = (typeof kQuickKinds)[number];

const kPrefixes: Readonly<Record<QuickKind, string>> = { VA: 'v_ana', VD: 'v_dig', SV: 'v_str' };

// Which quick kind stands for each listed kind: a picker for analog kinds offers an analog
// virtual tag, and so on.
const kQuickKindOf: Readonly<Record<string, QuickKind>> = {
  AI: 'VA',
  AO: 'VA',
  AD: 'VA',
  AV: 'VA',
  VA: 'VA',
  BI: 'VD',
  BO: 'VD',
  BD: 'VD',
  BV: 'VD',
  DV: 'VD',
  VD: 'VD',
  SV: 'SV',
};

export function quickKinds(filterTypes: readonly string[] | undefined): QuickKind[] {
  if (!filterTypes || filterTypes.length === 0) return [...kQuickKinds];
  const wanted = new Set(filterTypes.map((f) => kQuickKindOf[f.toUpperCase()]).filter((k): k is QuickKind => !!k));
  return kQuickKinds.filter((k) => wanted.has(k));
}

export function initialValuePlaceholder(kind: string): string {
  if (kind === 'SV') return '';
  return kind === 'VD' ? '0' : '0.0';
}

export const kQuickKeySpace = 10000;
// Draws before the free numbers are taken in order (a random source that keeps colliding must
// still end).
export const kQuickKeyDraws = 64;

function keyOf(kind: QuickKind, n: number): string {
  return `${kPrefixes[kind]}_${String(n).padStart(4, '0')}`;
}

// A key no listed tag holds: POST /api/tags updates the tag of a key it already has.
export function quickTagKey(kind: QuickKind, taken: ReadonlySet<string>, random: () => number): string | null {
  for (let i = 0; i < kQuickKeyDraws; i++) {
    const n = Math.min(kQuickKeySpace - 1, Math.floor(random() * kQuickKeySpace));
    const key = keyOf(kind, n);
    if (!taken.has(key)) return key;
  }
  for (let n = 0; n < kQuickKeySpace; n++) {
    const key = keyOf(kind, n);
    if (!taken.has(key)) return key;
  }
  return null;
}

export function quickTagBody(kind: QuickKind, key: string, name: string, initial: string): Record<string, unknown> {
  return { key, name: name.trim(), type: kind, address: `${kind}:virtual`, value: initial === '' ? '0' : initial };
}
