// How a component's bound tag ids read the window's tag value store: values, names, units and
// the stale test, each after the page's prefix substitution.
import { isStaleQuality, normalizeValue, type NestedTags, type NormalizedValue, type TagRecord, type TagStore } from '../../polling/tagValues';

export interface VirtualTag {
  value?: unknown;
  name?: unknown;
  unit?: unknown;
}

// The grouped map indexed by id, key and name; the first record wins for each.
export type TagIndex = Map<string, TagRecord>;

export function buildTagIndex(nested: NestedTags | undefined): TagIndex {
  const index: TagIndex = new Map();
  for (const group in nested ?? {}) {
    const records = nested![group];
    if (records === null || typeof records !== 'object') continue;
    for (const key in records) {
      const record = records[key];
      if (record === null || typeof record !== 'object') continue;
      for (const field of [record.id, record.key, record.name]) {
        if (field === undefined || field === null || field === '') continue;
        const name = String(field);
        if (!index.has(name)) index.set(name, record);
      }
    }
  }
  return index;
}

export interface TagSources {
  store: TagStore;
  index: TagIndex;
  virtuals?: Record<string, VirtualTag>;
  substitute: (tagId: string) => string;
}

// The index is rebuilt only when the poller replaced the grouped map.
export function tagSourcesCache(): (store: TagStore, virtuals: Record<string, VirtualTag> | undefined, substitute: (tagId: string) => string) => TagSources {
  let indexed: NestedTags | undefined;
  let index: TagIndex = new Map();
  return (store, virtuals, substitute) => {
    if (store.nested !== indexed) {
      indexed = store.nested;
      index = buildTagIndex(indexed);
    }
    return { store, index, virtuals, substitute };
  };
}

function recordOf(sources: TagSources, componentType: string, tagId: string): TagRecord | undefined {
  const group = sources.store.nested?.[componentType];
  const own = group && typeof group === 'object' && Object.hasOwn(group, tagId) ? group[tagId] : undefined;
  return own ?? sources.index.get(tagId);
}

function virtualOf(sources: TagSources, tagId: string): VirtualTag | undefined {
  const virtuals = sources.virtuals;
  return virtuals && Object.hasOwn(virtuals, tagId) ? virtuals[tagId] : undefined;
}

export function getVal(sources: TagSources, componentType: string, rawId: string): NormalizedValue {
  const tagId = sources.substitute(rawId);
  const values = sources.store.values;
  if (values && Object.hasOwn(values, tagId)) return normalizeValue(values[tagId]) ?? 0;
  const virtual = virtualOf(sources, tagId);
  if (virtual) return normalizeValue(virtual.value) ?? 0;
  const record = recordOf(sources, componentType, tagId);
  if (record) return normalizeValue(record.value) ?? 0;
  return 0;
}

function firstGroupHolding(nested: NestedTags | undefined, tagId: string): TagRecord | undefined {
  for (const group in nested ?? {}) {
    const records = nested![group];
    if (records && typeof records === 'object' && Object.hasOwn(records, tagId)) return records[tagId];
  }
  return undefined;
}

function describe(sources: TagSources, rawId: string, field: 'name' | 'unit'): string | undefined {
  const tagId = sources.substitute(rawId);
  const found = virtualOf(sources, tagId)?.[field] ?? sources.index.get(tagId)?.[field] ?? firstGroupHolding(sources.store.nested, tagId)?.[field];
  return found === undefined || found === null || found === '' ? undefined : String(found);
}

export function getTagName(sources: TagSources, rawId: string): string | undefined {
  return describe(sources, rawId, 'name');
}

export function getTagUnit(sources: TagSources, rawId: string): string | undefined {
  return describe(sources, rawId, 'unit');
}

// A virtual tag is never stale, whatever quality it carries. Once the first answer arrived, a
// bound id found nowhere is stale too: a deleted tag must not look live at 0.
export function isStale(sources: TagSources, componentType: string, rawId: string): boolean {
  const tagId = sources.substitute(rawId);
  const record = recordOf(sources, componentType, tagId);
  if (record && typeof record.address === 'string' && record.address.includes('virtual')) return false;
  if (virtualOf(sources, tagId)) return false;
  if (isStaleQuality(sources.store.qualities?.[tagId])) return true;
  if (record) return isStaleQuality(record.quality);
  const polled = sources.store.nested !== undefined;
  const known = sources.store.values !== undefined && Object.hasOwn(sources.store.values, tagId);
  return polled && !known;
}
