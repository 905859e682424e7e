// The picker's view of the tag list: kinds with their labels and colours, the groups that pass the
// kind filter, the search, the first selection of an opening and the detail lines.
import type { TagAnswer } from '../../../api/tags';
import { kKindLabelKeys as kTagManagerKindLabelKeys } from '../../../api/tagRecords/tagKinds';

export type TagRecord = Readonly<Record<string, unknown>>;

export interface PickerTag {
  id: string;
  kind: string;
  name: string;
  record: TagRecord;
}

export interface PickerGroup {
  kind: string;
  tags: PickerTag[];
}

// Text keys of the kind labels: the tag manager's, plus the picker's aliases and its own SV text.
const kKindLabelKeys: Readonly<Record<string, string>> = {
  ...kTagManagerKindLabelKeys,
  AV: 'discover.ptVA',
  BV: 'discover.ptVD',
  DV: 'discover.ptVD',
  SV: 'picker.kind.SV',
};

export function tagKindLabel(kind: string, t: (key: string) => string): string {
  const key = kKindLabelKeys[kind.toUpperCase()];
  return key ? t(key) : kind;
}

const kKindColours: Readonly<Record<string, string>> = {
  AI: '#10b981',
  AO: '#10b981',
  AV: '#10b981',
  VA: '#10b981',
  BI: '#3b82f6',
  BO: '#3b82f6',
  BV: '#3b82f6',
  VD: '#3b82f6',
  AD: '#ec4899',
  BD: '#f97316',
};

export function tagKindColour(kind: string): string {
  return kKindColours[kind.toUpperCase()] ?? 'var(--text-secondary)';
}

function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

// A tag's id is its id, else its key, else the member name it is listed under.
export function tagIdOf(record: TagRecord, member: string): string {
  return text(record.id) || text(record.key) || member;
}

export function passesFilter(kind: string, filterTypes: readonly string[] | undefined): boolean {
  if (!filterTypes || filterTypes.length === 0) return true;
  const upper = kind.toUpperCase();
  return filterTypes.some((f) => f.toUpperCase() === upper);
}

export function groupTags(answer: TagAnswer | null | undefined, filterTypes?: readonly string[]): PickerGroup[] {
  const groups: PickerGroup[] = [];
  for (const [kind, records] of Object.entries(answer ?? {})) {
    if (!records || typeof records !== 'object' || !passesFilter(kind, filterTypes)) continue;
    const tags: PickerTag[] = [];
    for (const [member, value] of Object.entries(records)) {
      if (!value || typeof value !== 'object') continue;
      const record = value as TagRecord;
      const id = tagIdOf(record, member);
      if (id === '') continue;
      tags.push({ id, kind, name: text(record.name), record });
    }
    groups.push({ kind, tags });
  }
  return groups;
}

export function allTags(groups: readonly PickerGroup[]): PickerTag[] {
  return groups.flatMap((g) => g.tags);
}

export interface EmptyText {
  key: 'picker.noResults' | 'picker.noTags' | 'picker.noneOfKinds';
  values?: Record<string, string | number>;
}

// What an empty table says: nothing found by the search; no tag at all; or, when the kind filter
// of the binding leaves none of the registered tags, which kinds the binding takes and how many
// tags of other kinds there are, so an engineer does not take the list for empty.
export function emptyText(answer: TagAnswer | null | undefined, filterTypes: readonly string[] | undefined, search: string, t: (key: string) => string): EmptyText {
  if (search.trim() !== '') return { key: 'picker.noResults' };
  const others = allTags(groupTags(answer)).length;
  if (!filterTypes || filterTypes.length === 0 || others === 0) return { key: 'picker.noTags' };
  const kinds = filterTypes.map((kind) => tagKindLabel(kind, t)).join(', ');
  return { key: 'picker.noneOfKinds', values: { kinds, count: others } };
}

// Rows whose name, id or kind holds the text, without case.
export function searchTags(tags: readonly PickerTag[], search: string): PickerTag[] {
  const needle = search.trim().toLowerCase();
  if (needle === '') return [...tags];
  return tags.filter((tag) => [tag.name, tag.id, tag.kind].some((field) => field.toLowerCase().includes(needle)));
}

export interface FirstSelection {
  // The kind to open; undefined keeps "전체".
  kind?: string;
  tagId?: string;
}

// With a current tag (given by id or by name) that tag and its kind; otherwise the first default
// kind that is listed.
export function firstSelection(
  groups: readonly PickerGroup[],
  currentTagId: string | null | undefined,
  defaultGroupIds: readonly string[] | undefined,
): FirstSelection {
  if (currentTagId) {
    const tags = allTags(groups);
    const found = tags.find((tag) => tag.id === currentTagId) ?? tags.find((tag) => tag.name === currentTagId);
    if (found) return { kind: found.kind, tagId: found.id };
  }
  for (const wanted of defaultGroupIds ?? []) {
    const group = groups.find((g) => g.kind.toUpperCase() === wanted.toUpperCase());
    if (group) return { kind: group.kind };
  }
  return {};
}

// The current row's offset that puts it in the middle of the view.
export function middleScrollTop(index: number, rowHeight: number, viewHeight: number): number {
  return Math.max(0, index * rowHeight - (viewHeight - rowHeight) / 2);
}

export interface DetailLine {
  label: 'NAME' | 'ID' | 'TYPE' | 'VALUE' | 'ADDRESS';
  value: string;
}

// Only the lines whose value is defined.
export function tagDetails(tag: PickerTag, t: (key: string) => string): DetailLine[] {
  const lines: Array<[DetailLine['label'], unknown]> = [
    ['NAME', tag.record.name],
    ['ID', tag.id],
    ['TYPE', tag.kind ? tagKindLabel(tag.kind, t) : undefined],
    ['VALUE', tag.record.value],
    ['ADDRESS', tag.record.address],
  ];
  return lines.filter(([, value]) => value !== undefined && value !== null && value !== '').map(([label, value]) => ({ label, value: String(value) }));
}
