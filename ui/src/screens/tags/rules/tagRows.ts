// Rows of the tag table from GET /api/tags?all=true: display fields derived beside the record as
// it was served, which is kept untouched for every later save.
import { asFlag, noteOf, type TagRecord } from './tagBody';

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
    status: 'OK',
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

// Every tag's name by key, for the duplicate-name checks (those span the whole list).
export function allNames(answer: TagAnswer): Map<string, string> {
  const names = new Map<string, string>();
  for (const records of Object.values(answer)) {
    if (!records || typeof records !== 'object') continue;
    for (const [id, record] of Object.entries(records as Record<string, unknown>)) {
      const r = record as TagRecord | null;
      if (!r) continue;
      names.set(typeof r.id === 'string' && r.id !== '' ? r.id : id, typeof r.name === 'string' ? r.name : '');
    }
  }
  return names;
}

export type SortDirection = 'asc' | 'desc';
export interface SortState {
  column: keyof Pick<TagRow, 'name' | 'key' | 'type' | 'address' | 'value' | 'status' | 'scale'>;
  direction: SortDirection;
}

export const kInitialSort: SortState = { column: 'key', direction: 'asc' };

const kCollator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

export function compareText(a: string, b: string): number {
  return kCollator.compare(a, b);
}

export function sortRows(rows: readonly TagRow[], sort: SortState | null): TagRow[] {
  if (!sort) return [...rows];
  const sign = sort.direction === 'asc' ? 1 : -1;
  return [...rows].sort((a, b) => sign * compareText(a[sort.column], b[sort.column]));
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
