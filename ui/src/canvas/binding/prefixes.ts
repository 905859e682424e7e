// Device prefixes offered by the binding wizard, read from the ids of the window's tag list.
import { tagIdOf, type NestedTags } from '../../polling/tagValues';

// Longer first parts of an underscore id are names rather than devices.
export const kMaxUnderscorePrefix = 14;

export function tagIds(tags: NestedTags | undefined): string[] {
  const ids: string[] = [];
  if (!tags || typeof tags !== 'object') return ids;
  for (const group of Object.values(tags)) {
    if (!group || typeof group !== 'object') continue;
    for (const [key, record] of Object.entries(group)) {
      if (record && typeof record === 'object') ids.push(tagIdOf(record, key));
    }
  }
  return ids;
}

// The part before the first "."; without one, the part before the first "_" when it is short
// and not a number (a register like 123_X names no device).
export function prefixOf(id: string): string | undefined {
  const dot = id.indexOf('.');
  if (dot >= 0) return dot > 0 ? id.slice(0, dot) : undefined;
  const underscore = id.indexOf('_');
  if (underscore <= 0) return undefined;
  const first = id.slice(0, underscore);
  if (first.length > kMaxUnderscorePrefix || /^\d+$/.test(first)) return undefined;
  return first;
}

export function detectedPrefixes(ids: Iterable<string>): string[] {
  const found = new Set<string>();
  for (const id of ids) {
    const prefix = prefixOf(id);
    if (prefix !== undefined) found.add(prefix);
  }
  return [...found].sort();
}
