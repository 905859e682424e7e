// The poller's worker keeps the previous answer and hands the page only the records that changed;
// the page merges them into the tag list it holds. An answer of 100,000 tags then costs the page
// what changed, not the whole list.
import { normalizeValue, tagIdOf, type ControlLock, type NestedTags, type TagRecord, type TagStore } from './tagValues';

export interface AnswerDelta {
  // Changed or new records by group and key in the group.
  changed: NestedTags;
  // Keys that left each group; a group that left entirely lists all its keys.
  removed: Record<string, string[]>;
}

function sameRecord(a: TagRecord, b: TagRecord): boolean {
  let count = 0;
  for (const field in a) {
    if (a[field] !== b[field]) return false;
    count++;
  }
  for (const _ in b) count--;
  return count === 0;
}

function isRecord(value: unknown): value is TagRecord {
  return value !== null && typeof value === 'object';
}

// Records are flat (every field a text, number, boolean or null), so a shallow compare decides.
export function diffAnswers(previous: NestedTags, next: NestedTags): AnswerDelta {
  const delta: AnswerDelta = { changed: {}, removed: {} };
  for (const group in next) {
    const records = next[group];
    if (!isRecord(records)) continue;
    const before = isRecord(previous[group]) ? previous[group]! : undefined;
    let changed: Record<string, TagRecord> | undefined;
    for (const key in records) {
      const record = records[key]!;
      const old = before?.[key];
      if (old !== undefined && isRecord(old) && isRecord(record) && sameRecord(old, record)) continue;
      (changed ??= {})[key] = record;
    }
    if (changed) delta.changed[group] = changed;
    if (before) {
      const gone = Object.keys(before).filter((key) => !Object.hasOwn(records, key));
      if (gone.length > 0) delta.removed[group] = gone;
    }
  }
  for (const group in previous) {
    if (!Object.hasOwn(next, group) && isRecord(previous[group])) delta.removed[group] = Object.keys(previous[group]!);
  }
  return delta;
}

export function isEmptyDelta(delta: AnswerDelta): boolean {
  for (const _ in delta.changed) return false;
  for (const _ in delta.removed) return false;
  return true;
}

interface Place {
  group: string;
  key: string;
  // The record as the back end sent it: what shows again once an operator's held value ends,
  // whatever a screen put in the list meanwhile.
  record: TagRecord;
}

// The page's side: one list, updated in place by what changed, with the operator's held values
// on top. Each answer publishes a new top-level object so that screens see the change.
export class TagListMerger {
  private list: NestedTags = {};
  private places = new Map<string, Place>();
  private heldIds = new Set<string>();

  // A whole answer replaces everything held; its objects are taken over as they are.
  acceptFull(store: TagStore, answer: NestedTags, now: number): NestedTags {
    this.list = {};
    this.places.clear();
    return this.acceptDelta(store, { changed: answer, removed: {} }, now);
  }

  acceptDelta(store: TagStore, delta: AnswerDelta, now: number): NestedTags {
    const values = (store.values ??= {});
    const qualities = (store.qualities ??= {});
    const list = this.list;

    for (const group in delta.removed) {
      const records = list[group];
      if (!records) continue;
      for (const key of delta.removed[group]!) {
        const record = records[key];
        if (record) this.places.delete(tagIdOf(record, key));
        delete records[key];
      }
      if (!delta.changed[group] && Object.keys(records).length === 0) delete list[group];
    }
    for (const group in delta.changed) {
      const incoming = delta.changed[group];
      if (!isRecord(incoming)) continue;
      // A group new to the list is taken over whole; a known one gets the changed records.
      const records = list[group] === undefined ? (list[group] = incoming) : list[group]!;
      for (const key in incoming) {
        const record = incoming[key];
        if (!isRecord(record)) continue;
        if (records !== incoming) records[key] = record;
        const id = tagIdOf(record, key);
        this.places.set(id, { group, key, record });
        // Values of tags that disappeared stay in the flat maps, as before.
        if (record.value !== undefined && record.value !== null) {
          values[id] = normalizeValue(record.value)!;
          if (record.quality !== undefined) qualities[id] = record.quality;
        }
      }
    }

    const { live: held, ended } = liveHeld(store.locks, now);
    // An expired or ended hold shows the record the back end sent again, also one that ended
    // before any answer saw it.
    for (const id of new Set([...this.heldIds, ...ended])) {
      if (Object.hasOwn(held, id)) continue;
      const place = this.places.get(id);
      if (!place || !list[place.group]) continue;
      list[place.group]![place.key] = place.record;
      if (place.record.value !== undefined && place.record.value !== null) values[id] = normalizeValue(place.record.value)!;
    }
    const heldIds = new Set<string>();
    for (const [id, lock] of Object.entries(held)) {
      const place = this.places.get(id);
      if (!place || !list[place.group]) continue;
      list[place.group]![place.key] = { ...place.record, value: lock.value };
      values[id] = normalizeValue(lock.value) ?? (lock.value as number);
      heldIds.add(id);
    }
    this.heldIds = heldIds;
    const published = { ...list };
    store.nested = published;
    return published;
  }
}

// Ends a write's hold of its value at once (the write failed); a later write's hold stays. The
// entry stays until the next answer, which shows the back end's record again.
export function endHold(store: TagStore, id: string, lock: ControlLock): void {
  if (store.locks?.[id] === lock) lock.expiresAt = Number.NEGATIVE_INFINITY;
}

// Expired holds are dropped from the store's map; the live ones are returned, and the ids of
// those dropped.
function liveHeld(locks: Record<string, ControlLock> | undefined, now: number): { live: Record<string, ControlLock>; ended: string[] } {
  const live: Record<string, ControlLock> = {};
  const ended: string[] = [];
  if (!locks) return { live, ended };
  for (const id of Object.keys(locks)) {
    if (!(locks[id]!.expiresAt >= now)) {
      delete locks[id];
      ended.push(id);
    } else live[id] = locks[id]!;
  }
  return { live, ended };
}
