// The runtime's flat tag list: every record of the poller's nested list with tag_id and key set
// to its id and group to its type. It is rebuilt when the set of ids changes (a tag replaced at
// equal count must not take another's place) and refreshed in place otherwise.
import type { NestedTags } from '../../../polling/tagValues';

export interface FlatTag {
  tag_id: string;
  key: string;
  group: string;
  [field: string]: unknown;
}

export class FlatTagList {
  private idKey = '';
  list: FlatTag[] = [];

  update(nested: NestedTags | undefined): FlatTag[] {
    const entries: Array<[string, string, Record<string, unknown>]> = [];
    for (const [group, records] of Object.entries(nested ?? {}))
      for (const [id, record] of Object.entries(records ?? {})) entries.push([group, id, record as Record<string, unknown>]);
    const idKey = entries.map(([group, id]) => `${group}\u0000${id}`).join('\u0001');
    if (idKey !== this.idKey) {
      this.idKey = idKey;
      this.list = entries.map(([group, id, record]) => ({ ...record, tag_id: id, key: id, group }));
    } else {
      entries.forEach(([group, id, record], i) => Object.assign(this.list[i]!, record, { tag_id: id, key: id, group }));
    }
    return this.list;
  }
}

// Tag id -> number, as the engine's tag cache holds them: numbers, booleans as 1 / 0 and
// numeric texts; other values are left out.
export function tagNumbers(list: readonly FlatTag[]): Map<string, number> {
  const out = new Map<string, number>();
  for (const tag of list) {
    const v = tag.value;
    const n = typeof v === 'number' ? v : typeof v === 'boolean' ? (v ? 1 : 0) : typeof v === 'string' && v.trim() !== '' ? Number(v) : Number.NaN;
    if (Number.isFinite(n)) out.set(tag.tag_id, n);
  }
  return out;
}
