// What the database viewer lists: the polled tags, the history of the first listed ones over
// the last hour, in the forms the back end stores.
import type { HistoryPoint } from '../../api/history';
import { localDateTime } from '../../kit/timeText';
import { tagIdOf, type NestedTags } from '../../polling/tagValues';

export const kHistoryTagLimit = 50;
export const kHistoryWindowMs = 60 * 60 * 1000;

export interface TagRow {
  group: string;
  id: string;
  name: string;
  value: string;
}

function text(value: unknown): string {
  if (value === null || value === undefined) return '';
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

export function tagRows(tags: NestedTags | undefined): TagRow[] {
  const out: TagRow[] = [];
  for (const [group, records] of Object.entries(tags ?? {})) {
    if (!records || typeof records !== 'object') continue;
    for (const [key, record] of Object.entries(records)) {
      const name = text(record?.name);
      out.push({ group, id: tagIdOf(record ?? {}, key), name: name === '' ? '-' : name, value: text(record?.value) });
    }
  }
  return out;
}

export function historyWindow(now: number): { start: string; end: string } {
  return { start: localDateTime(new Date(now - kHistoryWindowMs)), end: localDateTime(new Date(now)) };
}

export function historyTagIds(rows: readonly TagRow[]): string[] {
  const ids: string[] = [];
  for (const row of rows) {
    if (row.id !== '' && !ids.includes(row.id)) ids.push(row.id);
    if (ids.length === kHistoryTagLimit) break;
  }
  return ids;
}

export interface HistoryRowView {
  time: string;
  tag: string;
  value: string;
}

// One row per stored value, newest first.
export function historyRows(points: readonly HistoryPoint[]): HistoryRowView[] {
  const out: HistoryRowView[] = [];
  for (const point of points) {
    const time = text(point.time);
    for (const [tag, value] of Object.entries(point)) if (tag !== 'time') out.push({ time, tag, value: text(value) });
  }
  return out.sort((a, b) => (a.time < b.time ? 1 : a.time > b.time ? -1 : 0));
}
