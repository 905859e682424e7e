// Rows of the tag table from GET /api/tags?all=true: display fields derived beside the record as
// it was served, which is kept untouched for every later save.
import { isStaleQuality } from '../../polling/tagValues';
import { asFlag, noteOf, type TagRecord } from './tagBody';

// The status of a row whose value the back end no longer refreshes (shown by its dictionary text).
export const kStaleStatus = 'STALE';

export interface TagRow {
  key: string;
  name: string;
  type: string;
  group: string;
  address: string;
  value: string;
  status: string;
  scale: string;
  note: string;
  mobileExpose: boolean;
  raw: TagRecord;
}

export type TagAnswer = Readonly<Record<string, unknown>>;

const kPlainAddressKinds = new Set(['AI', 'AO', 'BI', 'BO']);

export function displayAddress(stored: unknown, type: string, key: string): string {
  if (typeof stored === 'string' && stored !== '') return stored;
  if (stored !== undefined && stored !== null && typeof stored !== 'string') return String(stored);
  if (kPlainAddressKinds.has(type)) {
    const last = key.split('_').pop() ?? '';
    return /^\d+$/.test(last) ? last : `${type}:${key}`;
  }
  return `${type}:virtual`;
}

export function displayValue(value: unknown, commType: string | null | undefined): string {
  if (value === undefined || value === null || value === '') return '0';
  if (commType === 'restapi') {
    const number = typeof value === 'number' ? value : Number(String(value).trim());
    if (String(value).trim() !== '' && Number.isFinite(number)) return number.toFixed(2);
  }
  return String(value);
}

export function buildRow(record: TagRecord, group: string, idInGroup: string, commType?: string | null): TagRow {
  const key = typeof record.id === 'string' && record.id !== '' ? record.id : idInGroup;
  const type = typeof record.type === 'string' && record.type !== '' ? record.type : group;
  const scale = record.scale;
  return {
    key,
    name: typeof record.name === 'string' ? record.name : '',
    type,
    group,
    address: displayAddress(record.address, type, key),
    value: displayValue(record.value, commType),
    status: isStaleQuality(record.quality) ? kStaleStatus : 'OK',
    scale: scale === undefined || scale === null ? '' : String(scale),
    note: noteOf(record),
    mobileExpose: asFlag(record.mobile_expose ?? record.mobileExpose, true),
    raw: record,
  };
}

// The groups of the answer in the order given (the node's kinds), then each group's ids in the
// order served.
export function buildRows(answer: TagAnswer, kinds: readonly string[], commType?: string | null): TagRow[] {
  const rows: TagRow[] = [];
  for (const group of kinds) {
    const records = answer[group];
    if (!records || typeof records !== 'object') continue;
    for (const [id, record] of Object.entries(records as Record<string, unknown>)) {
      if (record && typeof record === 'object') rows.push(buildRow(record as TagRecord, group, id, commType));
    }
  }
  return rows;
}

// Every key of the answer, whichever node is shown: new keys are counted against all of them.
export function allKeys(answer: TagAnswer): string[] {
  const keys: string[] = [];
  for (const records of Object.values(answer)) {
    if (!records || typeof records !== 'object') continue;
    for (const [id, record] of Object.entries(records as Record<string, unknown>)) {
      const r = record as TagRecord | null;
      keys.push(r && typeof r.id === 'string' && r.id !== '' ? r.id : id);
    }
  }
  return keys;
}

export type SortDirection = 'asc' | 'desc';
export interface SortState {
  column: keyof Pick<TagRow, 'name' | 'key' | 'type' | 'address' | 'value' | 'status' | 'scale'>;
  direction: SortDirection;
}

export const kInitialSort: SortState = { column: 'key', direction: 'asc' };

const kCollator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

// The collator is slow enough that sorting 100,000 rows with it takes seconds, so printable ASCII
// texts (tag ids mostly) are compared by a key that orders them as the collator does: each
// character by its collator rank (letters without case), each run of digits by its value.
// Other texts go to the collator itself.
const kRanks = (() => {
  const chars: string[] = [];
  for (let c = 0x20; c < 0x7f; c++) if (c < 0x31 || c > 0x39) chars.push(String.fromCharCode(c));
  chars.sort(kCollator.compare);
  const ranks = new Uint16Array(0x80);
  let rank = 0x100;
  chars.forEach((ch, i) => {
    if (i > 0 && kCollator.compare(chars[i - 1]!, ch) !== 0) rank++;
    ranks[ch.charCodeAt(0)] = rank;
  });
  return ranks;
})();
// A number takes the rank of "0", then its length and its digits without leading zeros.
const kNumberRankCode = kRanks[0x30]!;
// The key's codes are gathered in one buffer and made into a string once: 100,000 keys are
// built on every sort, and a string grown code by code costs several times as much.
let keyCodes = new Uint16Array(256);

export function sortKey(text: string): string | null {
  const n = text.length;
  // A digit run of length L takes L + 2 codes, so 3n always suffices.
  if (3 * n > keyCodes.length) keyCodes = new Uint16Array(3 * n);
  const out = keyCodes;
  let len = 0;
  for (let i = 0; i < n; ) {
    const c = text.charCodeAt(i);
    if (c < 0x20 || c > 0x7e) return null;
    if (c >= 0x30 && c <= 0x39) {
      let end = i + 1;
      while (end < n) {
        const d = text.charCodeAt(end);
        if (d < 0x30 || d > 0x39) break;
        end++;
      }
      let start = i;
      while (start < end - 1 && text.charCodeAt(start) === 0x30) start++;
      out[len++] = kNumberRankCode;
      out[len++] = end - start;
      for (let k = start; k < end; k++) out[len++] = text.charCodeAt(k);
      i = end;
    } else {
      out[len++] = kRanks[c]!;
      i++;
    }
  }
  // Chunks keep far below the engine's limit on arguments for very long texts.
  let key = '';
  for (let at = 0; at < len; at += 4096) key += String.fromCharCode.apply(null, out.subarray(at, Math.min(len, at + 4096)) as unknown as number[]);
  return key;
}

function compareKeys(a: string | null, b: string | null, textA: string, textB: string): number {
  if (a === null || b === null) return kCollator.compare(textA, textB);
  return a < b ? -1 : a > b ? 1 : 0;
}

export function compareText(a: string, b: string): number {
  return compareKeys(sortKey(a), sortKey(b), a, b);
}

export function sortRows(rows: readonly TagRow[], sort: SortState | null): TagRow[] {
  if (!sort) return [...rows];
  const sign = sort.direction === 'asc' ? 1 : -1;
  const texts = rows.map((r) => r[sort.column]);
  const keys = texts.map(sortKey);
  const order = rows.map((_, i) => i);
  order.sort((i, j) => sign * compareKeys(keys[i]!, keys[j]!, texts[i]!, texts[j]!));
  return order.map((i) => rows[i]!);
}

// The rows of the given kinds, group by group in that order, out of rows of every group.
export function rowsOfKinds(rows: readonly TagRow[], kinds: readonly string[]): TagRow[] {
  const byGroup = new Map<string, TagRow[]>();
  for (const kind of kinds) byGroup.set(kind, []);
  for (const row of rows) byGroup.get(row.group)?.push(row);
  return kinds.flatMap((kind) => byGroup.get(kind)!);
}

// A header cycles ascending, descending, off.
export function nextSort(current: SortState | null, column: SortState['column']): SortState | null {
  if (!current || current.column !== column) return { column, direction: 'asc' };
  if (current.direction === 'asc') return { column, direction: 'desc' };
  return null;
}

export function filterRows(rows: readonly TagRow[], search: string): TagRow[] {
  const needle = search.trim().toLowerCase();
  if (needle === '') return [...rows];
  return rows.filter(
    (r) => r.name.toLowerCase().includes(needle) || r.key.toLowerCase().includes(needle) || r.address.toLowerCase().includes(needle),
  );
}
