// The rules that turn an answer of GET /api/tags?all=true into the page's tag value store.
// Shared by the worker (value rule) and the page (lock overlay, store update); all in place,
// because an answer can hold 100,000 records and the poller runs every few seconds.

export type TagRecord = Record<string, unknown> & {
  id?: unknown;
  key?: unknown;
  value?: unknown;
  scale?: unknown;
  read_expr?: unknown;
  quality?: unknown;
};
export type NestedTags = Record<string, Record<string, TagRecord>>;
export type NormalizedValue = number | string;
export interface ControlLock {
  value: unknown;
  expiresAt: number;
}

const kDecimal = /^\s*[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?\s*$/;

// A number, or the number a decimal text spells; undefined for anything else.
export function parseDecimal(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined;
  if (typeof value === 'string' && kDecimal.test(value)) return Number(value);
  return undefined;
}

function hasReadExpression(record: TagRecord): boolean {
  const expr = record.read_expr;
  return typeof expr === 'string' ? expr.trim() !== '' : expr !== undefined && expr !== null;
}

// A value keeps the text it was polled as: only the screens round, each to the decimals it
// shows. A parseable value is scaled when a scale other than 1 applies and no read expression
// does; the product is cut to 15 significant digits, all a double holds exactly, so 21.456 x 10
// reads 214.56 and not 214.56000000000003.
export function applyValueRule(tags: NestedTags): NestedTags {
  for (const group in tags) {
    const records = tags[group];
    if (records === null || typeof records !== 'object') continue;
    for (const id in records) {
      const record = records[id];
      if (record === null || typeof record !== 'object' || record.value === undefined || record.value === null) continue;
      if (record.scale === undefined || record.scale === null || hasReadExpression(record)) continue;
      const scale = parseDecimal(record.scale);
      if (scale === undefined || scale === 1) continue;
      const number = parseDecimal(record.value);
      if (number !== undefined) record.value = String(Number((number * scale).toPrecision(15)));
    }
  }
  return tags;
}

// The qualities that say a value is no longer the device's live one: the back end marks a polled
// tag "bad" once it is not refreshed within its poll period.
const kStaleQualities = new Set(['timeout', 'bad', 'disconnected']);

export function isStaleQuality(quality: unknown): boolean {
  return typeof quality === 'string' && kStaleQualities.has(quality);
}

export function tagIdOf(record: TagRecord, keyInGroup: string): string {
  if (record.id !== undefined && record.id !== null && record.id !== '') return String(record.id);
  if (record.key !== undefined && record.key !== null && record.key !== '') return String(record.key);
  return keyInGroup;
}

// Expired locks are dropped; every record under a live lock shows the operator's value.
export function applyControlLocks(tags: NestedTags, locks: Record<string, ControlLock> | undefined, now: number): void {
  const live = liveLocks(locks, now);
  if (!live) return;
  forEachRecord(tags, (record, id) => {
    const lock = live[id];
    if (lock) record.value = lock.value;
  });
}

function liveLocks(locks: Record<string, ControlLock> | undefined, now: number): Record<string, ControlLock> | undefined {
  if (!locks) return undefined;
  let any = false;
  for (const id of Object.keys(locks)) {
    if (!(locks[id]!.expiresAt >= now)) delete locks[id];
    else any = true;
  }
  return any ? locks : undefined;
}

function forEachRecord(tags: NestedTags, visit: (record: TagRecord, id: string) => void): void {
  for (const group in tags) {
    const records = tags[group];
    if (records === null || typeof records !== 'object') continue;
    for (const key in records) {
      const record = records[key]!;
      if (record !== null && typeof record === 'object') visit(record, tagIdOf(record, key));
    }
  }
}

export function normalizeValue(value: unknown): NormalizedValue | undefined {
  if (value === undefined || value === null) return undefined;
  if (value === true) return 1;
  if (value === false) return 0;
  if (typeof value === 'number') return value;
  if (typeof value === 'string') {
    if (value.trim() === '') return 0;
    const number = parseDecimal(value);
    return number === undefined ? value : number;
  }
  return value as NormalizedValue;
}

// The live values as the screens read them: the polled list by group, each tag's value and
// quality by id, and the operator's held values.
export interface TagStore {
  nested?: NestedTags;
  values?: Record<string, NormalizedValue>;
  qualities?: Record<string, unknown>;
  locks?: Record<string, ControlLock>;
}

// Values of tags that disappeared from the answer stay in the flat maps.
export function updateTagStore(store: TagStore, tags: NestedTags): void {
  const values = (store.values ??= {});
  const qualities = (store.qualities ??= {});
  forEachRecord(tags, (record, id) => {
    if (record.value === undefined || record.value === null) return;
    values[id] = normalizeValue(record.value)!;
    if (record.quality !== undefined) qualities[id] = record.quality;
  });
  store.nested = tags;
}

export function hasContent(tags: NestedTags | undefined): boolean {
  return !!tags && Object.keys(tags).length > 0;
}
