// Pens: the tags plotted on the chart, made from the tags of history models, and their groups.
import type { NestedTags } from '../../polling/tagValues';

export interface Pen {
  id: string;
  key: string;
  name: string;
  color: string;
  unit: string;
  visible: boolean;
  tagType: string;
  groupId?: number;
}

export interface HistoryModel {
  id: string;
  name: string;
  tags: unknown[];
  interval?: unknown;
  unit?: string;
}

export const kPenColors = ['#0ea5e9', '#8b5cf6', '#10b981', '#f59e0b', '#ec4899', '#6366f1', '#14b8a6', '#f43f5e', '#06b6d4', '#a855f7'] as const;

export const penColor = (position: number) => kPenColors[((position % 10) + 10) % 10]!;

const text = (v: unknown) => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');

// Plain JSON records of the project's history models, the unreadable ones left out.
export function readModels(records: readonly unknown[]): HistoryModel[] {
  const out: HistoryModel[] = [];
  for (const r of records) {
    if (!r || typeof r !== 'object') continue;
    const o = r as Record<string, unknown>;
    const id = text(o.id);
    if (!id) continue;
    out.push({ id, name: text(o.name) || id, tags: Array.isArray(o.tags) ? o.tags : [], interval: o.interval, unit: text(o.unit) });
  }
  return out;
}

// A model tag as written: "type:id" split at the first colon, a plain id looked up in every
// type group ("AI" when absent), or an object {tagType, tagKey} taken as it is.
export function resolveModelTag(tag: unknown, tags: NestedTags): { tagType: string; key: string } | null {
  if (tag && typeof tag === 'object') {
    const o = tag as Record<string, unknown>;
    const key = text(o.tagKey);
    return key ? { tagType: text(o.tagType) || 'AI', key } : null;
  }
  const written = text(tag);
  if (!written) return null;
  const colon = written.indexOf(':');
  if (colon > 0) return { tagType: written.slice(0, colon), key: written.slice(colon + 1) };
  for (const [type, group] of Object.entries(tags)) if (group && Object.hasOwn(group, written)) return { tagType: type, key: written };
  return { tagType: 'AI', key: written };
}

export type RandomSource = () => number;

export function penId(random: RandomSource): string {
  let id = '';
  while (id.length < 8) id += Math.floor(random() * 36).toString(36);
  return id;
}

// Every tag of every chosen model as a new pen of the given group, coloured by its position
// after the existing pens.
export function pensFromModels(models: readonly HistoryModel[], tags: NestedTags, existing: number, groupId: number, random: RandomSource): Pen[] {
  const pens: Pen[] = [];
  for (const model of models) {
    for (const tag of model.tags) {
      const resolved = resolveModelTag(tag, tags);
      if (!resolved) continue;
      const record = tags[resolved.tagType]?.[resolved.key];
      const name = text(record?.name) || resolved.key;
      const unit = text(record?.unit) || model.unit || '';
      pens.push({ id: penId(random), key: resolved.key, name, color: penColor(existing + pens.length), unit, visible: true, tagType: resolved.tagType, groupId });
    }
  }
  return pens;
}

export const viewCount = (viewMode: string) => (viewMode === '4' ? 4 : viewMode === '2' ? 2 : 1);

// The group a pen is drawn in: its groupId, or its position modulo the number of views.
export function penGroup(pen: Pen, position: number, views: number): number {
  if (views <= 1) return 0;
  if (typeof pen.groupId === 'number' && Number.isInteger(pen.groupId) && pen.groupId >= 0) return pen.groupId % views;
  return position % views;
}

// The stored pen list, or an empty one when it cannot be read.
export function readPens(value: unknown): Pen[] {
  if (!Array.isArray(value)) return [];
  const out: Pen[] = [];
  value.forEach((v, i) => {
    if (!v || typeof v !== 'object') return;
    const o = v as Record<string, unknown>;
    const key = text(o.key);
    if (!key) return;
    out.push({
      id: text(o.id) || `p${i}`,
      key,
      name: text(o.name) || key,
      color: typeof o.color === 'string' ? o.color : penColor(i),
      unit: text(o.unit),
      visible: o.visible !== false,
      tagType: text(o.tagType) || 'AI',
      ...(typeof o.groupId === 'number' ? { groupId: o.groupId } : {}),
    });
  });
  return out;
}

// The pen's tag in the current list: under its type, else under any type (a pen made while the
// list was not yet read took the type "AI").
function recordOf(pen: Pen, tags: NestedTags): Record<string, unknown> | undefined {
  const own = tags[pen.tagType]?.[pen.key];
  if (own) return own;
  for (const group of Object.values(tags)) if (group && Object.hasOwn(group, pen.key)) return group[pen.key];
  return undefined;
}

// The name shown for a pen's tag: its alias, else its name in the current list, else the name the
// pen was made with, else its id.
export function displayName(pen: Pen, tags: NestedTags): string {
  const record = recordOf(pen, tags);
  return text(record?.alias) || text(record?.name) || pen.name || pen.key;
}

export function tagRange(pen: Pen, tags: NestedTags): { min: string; max: string } {
  const record = recordOf(pen, tags);
  return { min: text(record?.range_min).trim(), max: text(record?.range_max).trim() };
}
