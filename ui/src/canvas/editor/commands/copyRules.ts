// Paste, duplicate and array duplicate: new ids, numbered labels and names, tag bindings moved on
// by the label's number, connected pipes carried with their waypoints.
import { arrayCopyComponentId, copiedComponentId, uniqueId, type Random } from '../../model/ids';
import { nextLabel, nextName, pastedBase } from '../../model/numbering';
import { isDrawable, type ComponentRecord } from '../../model/records';
import type { Clipboard } from './clipboard';

export interface Point {
  x: number;
  y: number;
}

export interface CopyContext {
  now: number;
  random?: Random;
}

const num = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

// Keys of `tags` that are not tag ids: the value a button sends and its mode.
const kNotTagIds = new Set(['actionValue', 'actionValueMode']);

export const isConnectedPipe = (c: { type?: unknown }) => c.type === 'ConnectedPipe';

// The last number in a text; a label without one counts as 1.
export function lastNumber(text: string): number {
  const m = /(\d+)(?!.*\d)/.exec(text);
  return m ? Number(m[1]) : 1;
}

// The last number of a text increased by d, its leading zeros kept ("P_01" + 1 -> "P_02").
export function shiftLastNumber(text: string, d: number): string {
  const m = /(\d+)(?!.*\d)/.exec(text);
  if (!m) return text;
  const digits = m[1]!;
  const next = String(Number(digits) + d).padStart(digits.length, '0');
  return text.slice(0, m.index) + next + text.slice(m.index + digits.length);
}

// Only the tag ids of the bindings move on; blank ones and the button's value stay as they are.
export function renumberTags(tags: unknown, d: number): unknown {
  if (d <= 0 || !tags || typeof tags !== 'object' || Array.isArray(tags)) return tags;
  const out: Record<string, unknown> = {};
  for (const [role, value] of Object.entries(tags as Record<string, unknown>)) {
    out[role] = !kNotTagIds.has(role) && typeof value === 'string' && value.trim() !== '' ? shiftLastNumber(value, d) : value;
  }
  return out;
}

// The top-left corner of a set: connected pipes count by their waypoints (their x, y are 0, 0).
export function topLeft(components: readonly ComponentRecord[]): Point {
  let x = Infinity;
  let y = Infinity;
  for (const c of components) {
    if (isConnectedPipe(c)) {
      for (const p of waypointsOf(c)) {
        x = Math.min(x, p.x);
        y = Math.min(y, p.y);
      }
    } else {
      x = Math.min(x, num(c.x, 0));
      y = Math.min(y, num(c.y, 0));
    }
  }
  return { x: Number.isFinite(x) ? x : 0, y: Number.isFinite(y) ? y : 0 };
}

function waypointsOf(c: ComponentRecord): Point[] {
  if (!Array.isArray(c.waypoints)) return [];
  return c.waypoints.filter((p): p is Point => !!p && typeof p === 'object' && typeof (p as Point).x === 'number' && typeof (p as Point).y === 'number');
}

interface Namer {
  labels: string[];
  names: string[];
  ids: Set<string>;
}

function namerOf(page: readonly unknown[]): Namer {
  const drawn = page.filter(isDrawable);
  return {
    labels: drawn.map((c) => (typeof c.label === 'string' ? c.label : '')).filter((l) => l !== ''),
    names: drawn.map((c) => (typeof c.name === 'string' ? c.name : '')).filter((n) => n !== ''),
    ids: new Set(drawn.map((c) => c.id)),
  };
}

// One copy of a component moved by (dx, dy): its label and name numbered against the page and
// the copies made before it, its tags moved on when asked.
function copyOne(source: ComponentRecord, id: string, dx: number, dy: number, renumber: boolean, namer: Namer): ComponentRecord {
  const sourceLabel = typeof source.label === 'string' && source.label !== '' ? source.label : source.type;
  const base = pastedBase(sourceLabel) || source.type;
  const label = nextLabel(base, namer.labels);
  namer.labels.push(label);
  namer.ids.add(id);
  const copy: ComponentRecord = { ...source, id, label };
  if (typeof source.name === 'string' && source.name !== '') {
    const nameBase = source.name.replace(/_\d+$/, '') || source.type;
    copy.name = nextName(nameBase, namer.names);
    namer.names.push(copy.name);
  }
  if (renumber) copy.tags = renumberTags(source.tags, lastNumber(label) - lastNumber(sourceLabel)) as ComponentRecord['tags'];
  if (isConnectedPipe(source)) {
    copy.waypoints = waypointsOf(source).map((p) => ({ ...p, x: p.x + dx, y: p.y + dy }));
  } else {
    copy.x = num(source.x, 0) + dx;
    copy.y = num(source.y, 0) + dy;
  }
  return copy;
}

// A copied pipe bound to a component copied with it is bound to that copy; a binding to one left
// behind is dropped, so the pipe keeps its own moved end instead of reaching back to the original.
function rebindPipes(copies: ComponentRecord[], newIds: ReadonlyMap<string, string>): ComponentRecord[] {
  return copies.map((c) => {
    if (!isConnectedPipe(c)) return c;
    const out = { ...c };
    for (const [idKey, portKey] of [
      ['startComponentId', 'startPort'],
      ['endComponentId', 'endPort'],
    ] as const) {
      const bound = c[idKey];
      if (typeof bound !== 'string' || bound === '') continue;
      const mapped = newIds.get(bound);
      if (mapped) out[idKey] = mapped;
      else {
        out[idKey] = null;
        out[portKey] = null;
      }
    }
    return out;
  });
}

export interface CopyResult {
  components: ComponentRecord[];
  selection: string[];
}

function copySet(page: readonly unknown[], sources: readonly ComponentRecord[], shifts: ReadonlyArray<{ dx: number; dy: number; idOf: () => string }>, renumber: boolean): CopyResult {
  const namer = namerOf(page);
  const copies: ComponentRecord[] = [];
  for (const shift of shifts) {
    const newIds = new Map<string, string>();
    const round: ComponentRecord[] = [];
    for (const source of sources) {
      const id = uniqueId(shift.idOf(), namer.ids);
      newIds.set(source.id, id);
      round.push(copyOne(source, id, shift.dx, shift.dy, renumber, namer));
    }
    copies.push(...rebindPipes(round, newIds));
  }
  return { components: [...(page.filter(isDrawable) as ComponentRecord[]), ...copies], selection: copies.map((c) => c.id) };
}

// Paste: the set's top-left corner goes to the pointer when it is over the stage, else 20 right
// and down; tags move on only for a copy taken from this page.
export function pasteComponents(page: readonly unknown[], clipboard: Clipboard, pageId: string | undefined, pointer: Point | undefined, ctx: CopyContext): CopyResult | null {
  const sources = clipboard.components.filter(isDrawable);
  if (sources.length === 0) return null;
  const corner = topLeft(sources);
  const dx = pointer ? pointer.x - corner.x : 20;
  const dy = pointer ? pointer.y - corner.y : 20;
  const renumber = clipboard.pageId !== undefined && clipboard.pageId === pageId;
  return copySet(page, sources, [{ dx, dy, idOf: () => copiedComponentId(ctx.now, ctx.random) }], renumber);
}

// Duplicate: each one 20, 20 from itself, tags always moved on.
export function duplicateComponents(page: readonly unknown[], ids: readonly string[], ctx: CopyContext): CopyResult | null {
  const sources = selected(page, ids);
  if (sources.length === 0) return null;
  return copySet(page, sources, [{ dx: 20, dy: 20, idOf: () => copiedComponentId(ctx.now, ctx.random) }], true);
}

export type ArrayDirection = 'horizontal' | 'vertical';

export interface ArraySettings {
  direction: ArrayDirection;
  count: number;
  spacing: number;
}

export const kArrayDefaults: ArraySettings = { direction: 'horizontal', count: 3, spacing: 30 };
export const kArrayCount = { min: 1, max: 50 } as const;
export const kArraySpacing = { min: 0, max: 500 } as const;

const clampInt = (value: number, min: number, max: number, fallback: number) => (Number.isFinite(value) ? Math.min(max, Math.max(min, Math.round(value))) : fallback);

export function arraySettings(direction: ArrayDirection, count: number, spacing: number): ArraySettings {
  return {
    direction,
    count: clampInt(count, kArrayCount.min, kArrayCount.max, kArrayDefaults.count),
    spacing: clampInt(spacing, kArraySpacing.min, kArraySpacing.max, kArrayDefaults.spacing),
  };
}

// Array duplicate: copy k of each one k x (size + spacing) away (width 100, height 60 when absent).
export function arrayDuplicate(page: readonly unknown[], ids: readonly string[], settings: ArraySettings, ctx: CopyContext): CopyResult | null {
  const sources = selected(page, ids);
  if (sources.length === 0) return null;
  const { direction, count, spacing } = arraySettings(settings.direction, settings.count, settings.spacing);
  const result: CopyResult = { components: page.filter(isDrawable) as ComponentRecord[], selection: [] };
  for (let k = 1; k <= count; k++) {
    // Each source steps by its own size, so the copies of one round are placed one by one.
    const round = copySetEach(result.components, sources, k, direction, spacing, ctx);
    result.components = round.components;
    result.selection.push(...round.selection);
  }
  return result;
}

function copySetEach(page: readonly ComponentRecord[], sources: readonly ComponentRecord[], k: number, direction: ArrayDirection, spacing: number, ctx: CopyContext): CopyResult {
  const namer = namerOf(page);
  const newIds = new Map<string, string>();
  const round: ComponentRecord[] = [];
  for (const source of sources) {
    const step = direction === 'horizontal' ? num(source.width, 100) + spacing : num(source.height, 60) + spacing;
    const id = uniqueId(arrayCopyComponentId(ctx.now, k, ctx.random), namer.ids);
    newIds.set(source.id, id);
    round.push(copyOne(source, id, direction === 'horizontal' ? k * step : 0, direction === 'vertical' ? k * step : 0, true, namer));
  }
  const copies = rebindPipes(round, newIds);
  return { components: [...page, ...copies], selection: copies.map((c) => c.id) };
}

export function selected(page: readonly unknown[], ids: readonly string[]): ComponentRecord[] {
  const wanted = new Set(ids);
  return page.filter((c): c is ComponentRecord => isDrawable(c) && wanted.has(c.id));
}
