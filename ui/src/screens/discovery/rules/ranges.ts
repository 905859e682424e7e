// Point kinds of the discovery, their Modbus tables, the range fields and how a range becomes
// requests of at most 100 registers.

export const kPointKinds = ['BO', 'BI', 'AO', 'AI', 'AD', 'BD'] as const;
export type PointKind = (typeof kPointKinds)[number];

export function isPointKind(text: string): text is PointKind {
  return (kPointKinds as readonly string[]).includes(text);
}

interface KindTable {
  fc: number;
  base5: number;
  base6: number;
}

export const kKindTables: Readonly<Record<PointKind, KindTable>> = {
  BO: { fc: 1, base5: 1, base6: 1 },
  BI: { fc: 2, base5: 10001, base6: 100001 },
  AO: { fc: 3, base5: 40001, base6: 400001 },
  AI: { fc: 4, base5: 30001, base6: 300001 },
  BD: { fc: 2, base5: 10001, base6: 100001 },
  AD: { fc: 4, base5: 30001, base6: 300001 },
};

const kFcBase5: Readonly<Record<number, number>> = { 1: 1, 2: 10001, 3: 40001, 4: 30001 };
const kFcBase6: Readonly<Record<number, number>> = { 1: 1, 2: 100001, 3: 400001, 4: 300001 };
export const kFunctionCodes = [1, 2, 3, 4] as const;

// The node kinds of the tag tree the dialog opens with.
export interface DiscoveryNode {
  role: string;
  kind?: string;
}

export function nodeSearchKinds(node: DiscoveryNode | null | undefined, serial: boolean): PointKind[] {
  if (node?.role === 'group' && node.kind && isPointKind(node.kind)) return [node.kind];
  if (node?.role === 'virtual') return ['BD', 'AD'];
  return serial ? ['BO', 'BI', 'AO', 'AI'] : ['BO', 'BI', 'AO', 'AI', 'AD', 'BD'];
}

export interface AddressRange {
  start: string;
  end: string;
}
export interface FcRange extends AddressRange {
  fc: number;
}
export type AddressTable = Record<PointKind, AddressRange>;
export type FcTable = Record<PointKind, FcRange>;

export function defaultAddressTable(): AddressTable {
  return {
    BO: { start: '00001', end: '00064' },
    BI: { start: '10001', end: '10064' },
    AO: { start: '40001', end: '40064' },
    AI: { start: '30001', end: '30064' },
    AD: { start: '40065', end: '40128' },
    BD: { start: '00065', end: '00128' },
  };
}

export function defaultFcTable(): FcTable {
  return {
    BO: { start: '0000', end: '0063', fc: 1 },
    BI: { start: '0000', end: '0063', fc: 2 },
    AO: { start: '0000', end: '0063', fc: 3 },
    AI: { start: '0000', end: '0063', fc: 4 },
    AD: { start: '1792', end: '2046', fc: 4 },
    BD: { start: '1152', end: '1279', fc: 2 },
  };
}

// What a field keeps of a keystroke: digits only, at most 5 (6 in 6-digit mode).
export function acceptDigits(text: string, sixDigit: boolean): string {
  return text.replace(/\D/g, '').slice(0, sixDigit ? 6 : 5);
}

// Leaving a field pads its number: 4 digits for offsets, 5 for addresses (6 when the number
// already has more than 5 and 6-digit mode is on). An empty field stays empty.
export function padOnLeave(text: string, fcMode: boolean, sixDigit: boolean): string {
  const digits = text.trim();
  if (digits === '' || !/^\d+$/.test(digits)) return text;
  if (fcMode) return digits.padStart(4, '0');
  return digits.padStart(sixDigit && digits.length > 5 ? 6 : 5, '0');
}

// Switching 6-digit mode off keeps the last 5 digits of every longer start and end.
export function cutToFiveDigits<T extends AddressRange>(table: Record<PointKind, T>): Record<PointKind, T> {
  const cut = (s: string) => (s.length > 5 ? s.slice(-5) : s);
  const out = {} as Record<PointKind, T>;
  for (const kind of kPointKinds) out[kind] = { ...table[kind], start: cut(table[kind].start), end: cut(table[kind].end) };
  return out;
}

// One range to read: conventional addresses start..end of one kind, read with fc from base.
export interface RequestRange {
  kind: PointKind;
  fc: number;
  base: number;
  start: number;
  end: number;
  // As the report names the range.
  label: [string, string];
}

function integerOf(text: string): number | null {
  const t = text.trim();
  return /^\d+$/.test(t) ? Number.parseInt(t, 10) : null;
}

export function fcModeRange(kind: PointKind, range: FcRange, sixDigit: boolean): RequestRange | null {
  const start = range.start.trim() === '' ? 0 : integerOf(range.start);
  const end = range.end.trim() === '' ? 63 : integerOf(range.end);
  if (start === null || end === null || end < start || !kFcBase5[range.fc]) return null;
  const base = (sixDigit || start > 9999 || end > 9999 ? kFcBase6 : kFcBase5)[range.fc]!;
  return { kind, fc: range.fc, base, start: base + start, end: base + end, label: [String(base + start), String(base + end)] };
}

// Address mode over the network: the leading digit of a 5- or 6-character start names the table.
export function networkAddressRange(kind: PointKind, range: AddressRange): RequestRange | null {
  const text = range.start.trim();
  const start = integerOf(text);
  const end = integerOf(range.end);
  if (start === null || end === null) return null;
  let { fc, base5: base } = kKindTables[kind];
  if (text.length === 5 || text.length === 6) {
    const six = text.length === 6;
    const lead: Record<string, [number, number]> = {
      '0': [1, 1],
      '1': [2, six ? 100001 : 10001],
      '3': [4, six ? 300001 : 30001],
      '4': [3, six ? 400001 : 40001],
    };
    const table = lead[text[0]!];
    if (table) {
      [fc, base] = table;
      if (start % 10000 === 0) base -= 1;
    }
  } else {
    const exact: Partial<Record<PointKind, number>> = { BO: 0, BI: 10000, AI: 30000, AO: 40000 };
    if (exact[kind] === start) base = start;
  }
  return { kind, fc, base, start, end, label: [range.start.trim(), range.end.trim()] };
}

// Address mode on a serial line: the start number alone names the table.
export function serialAddressRange(kind: PointKind, range: AddressRange): RequestRange | null {
  const start = integerOf(range.start);
  const end = integerOf(range.end);
  if (start === null || end === null) return null;
  const bands: ReadonlyArray<[number, number, number]> = [
    [400000, 499999, 3],
    [300000, 399999, 4],
    [100000, 199999, 2],
    [40000, 49999, 3],
    [30000, 39999, 4],
    [10000, 19999, 2],
    [0, 9999, 1],
  ];
  let { fc, base5: base } = kKindTables[kind];
  const band = bands.find(([low, high]) => start >= low && start <= high);
  if (band) {
    fc = band[2];
    base = start === band[0] ? band[0] : band[0] + 1;
  }
  return { kind, fc, base, start, end, label: [range.start.trim(), range.end.trim()] };
}

export interface RangeSetup {
  kinds: readonly PointKind[];
  enabled: ReadonlySet<PointKind>;
  fcMode: boolean;
  sixDigit: boolean;
  serial: boolean;
  address: AddressTable;
  fc: FcTable;
}

// Every enabled kind needs both texts before a search (address and fc mode alike).
export function missingRangeText(setup: RangeSetup): boolean {
  return setup.kinds.some((kind) => {
    if (!setup.enabled.has(kind)) return false;
    const r = setup.fcMode ? setup.fc[kind] : setup.address[kind];
    return r.start.trim() === '' || r.end.trim() === '';
  });
}

export function buildRanges(setup: RangeSetup): RequestRange[] {
  const out: RequestRange[] = [];
  for (const kind of setup.kinds) {
    if (!setup.enabled.has(kind)) continue;
    const range = setup.fcMode
      ? fcModeRange(kind, setup.fc[kind], setup.sixDigit)
      : setup.serial
        ? serialAddressRange(kind, setup.address[kind])
        : networkAddressRange(kind, setup.address[kind]);
    if (range) out.push(range);
  }
  return out;
}

export const kChunkRegisters = 100;

export interface Chunk {
  range: RequestRange;
  offset: number;
  length: number;
}

export function chunksOf(range: RequestRange): Chunk[] {
  if (!Number.isInteger(range.start) || !Number.isInteger(range.end) || range.start > range.end) return [];
  const first = Math.max(0, range.start - range.base);
  const count = range.end - range.start + 1;
  const chunks: Chunk[] = [];
  for (let done = 0; done < count; done += kChunkRegisters)
    chunks.push({ range, offset: first + done, length: Math.min(kChunkRegisters, count - done) });
  return chunks;
}
