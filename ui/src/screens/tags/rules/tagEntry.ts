// The entry grids of new tags (virtual, and real ones by hand): new rows, key previews and the
// tags they become.
import { fillText } from '../../../canvas/runtime/controlTexts';
import { nextTagKeys } from './tagKey';

export interface EntryRow {
  id: number;
  name: string;
  kind: string;
  io: string;
  address: string;
  value: string;
  min: string;
  max: string;
  note: string;
}

const kDigitalEntry = new Set(['VD', 'BD', 'BV', 'DV']);
const kRangeKinds = new Set(['VA', 'AD', 'AV']);

export function defaultIo(kind: string): string {
  if (kind === 'SV') return 'SV';
  if (kDigitalEntry.has(kind)) return 'BI';
  if (kRangeKinds.has(kind)) return 'AI';
  return kind;
}

export function newEntryRow(id: number, kind: string, real = false): EntryRow {
  const digital = kDigitalEntry.has(kind) || (real && (kind === 'BI' || kind === 'BO'));
  return {
    id,
    name: '',
    kind,
    io: real ? kind : defaultIo(kind),
    address: '',
    value: kind === 'SV' ? '' : digital ? '0' : '0.0',
    min: '0',
    max: '100',
    note: '',
  };
}

// The key each row would get, counted over every listed key and the rows above it. Real rows
// take their key from the input/output choice.
export function previewKeys(rows: readonly EntryRow[], listedKeys: Iterable<string>, real = false): string[] {
  return nextTagKeys(rows.map((r) => (real ? r.io : r.kind)), listedKeys);
}

export type EntryResult = { error: string } | { tags: Record<string, unknown>[] };

export function entryTags(
  rows: readonly EntryRow[],
  listedKeys: Iterable<string>,
  listedNames: Iterable<string>,
  text: (key: string) => string,
  real = false,
): EntryResult {
  const named = rows.filter((r) => r.name.trim() !== '' && (!real || r.address.trim() !== ''));
  const names = new Set(listedNames);
  for (const row of named) {
    const name = row.name.trim();
    if (names.has(name)) return { error: fillText(text(real ? 'tags.entry.duplicate' : 'tags.form.duplicateName'), { name }) };
    names.add(name);
  }
  const keys = previewKeys(named, listedKeys, real);
  return {
    tags: named.map((row, i) => {
      const kind = real ? row.io : row.kind;
      const tag: Record<string, unknown> = {
        key: keys[i],
        name: row.name.trim(),
        type: kind,
        address: real ? row.address.trim() : `${row.io}:virtual`,
        value: kind === 'SV' ? row.value : row.value || (real && !['BI', 'BO'].includes(kind) ? '0.0' : '0'),
        description: row.note,
      };
      if (real ? kind === 'AI' || kind === 'AO' : kRangeKinds.has(kind)) {
        tag.rangeMin = row.min;
        tag.rangeMax = row.max;
      }
      return tag;
    }),
  };
}
