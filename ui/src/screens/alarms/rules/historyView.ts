// The shared list view of the history dialog and the pop-out: counters, search, chips, sort,
// the database rows as events, and the page that shows a tag.
import type { AlarmEvent, HistoryRow } from './activeAlarms';
import { rowTimeToLocal } from './alarmTime';

export type SeverityChip = 'all' | '위험' | '경고';

const kSeverityKeys: Readonly<Record<string, string>> = { 위험: 'alarms.severity.danger', 경고: 'alarms.severity.warning', 해지: 'alarms.severity.cleared' };

// A severity as the UI language says it; one a rule names itself stays as written.
export function severityText(severity: string, t: (key: string) => string): string {
  const key = kSeverityKeys[severity];
  return key ? t(key) : severity;
}
export type SortKey = 'timestamp' | 'clearedTime' | 'severity' | 'alarmName' | 'tagName' | 'message' | 'acknowledged';
export interface SortState {
  key: SortKey;
  descending: boolean;
}

export const kStartSort: SortState = { key: 'timestamp', descending: true };

export function counters(rows: readonly AlarmEvent[]) {
  return {
    all: rows.length,
    danger: rows.filter((r) => r.severity === '위험').length,
    warning: rows.filter((r) => r.severity === '경고').length,
    unacked: rows.filter((r) => !r.acknowledged).length,
  };
}

export function nextSort(sort: SortState, key: SortKey): SortState {
  return sort.key === key ? { key, descending: !sort.descending } : { key, descending: false };
}

const contains = (v: unknown, q: string) => typeof v === 'string' && v.toLowerCase().includes(q);

export function visibleRows(rows: readonly AlarmEvent[], search: string, chip: SeverityChip, sort: SortState): AlarmEvent[] {
  const q = search.trim().toLowerCase();
  const kept = rows.filter(
    (r) => (chip === 'all' || r.severity === chip) && (q === '' || contains(r.alarmName, q) || contains(r.tagName, q) || contains(r.message, q)),
  );
  const value = (r: AlarmEvent): string | number | boolean => {
    const v = r[sort.key];
    return typeof v === 'string' ? v.toLowerCase() : (v ?? '');
  };
  return kept
    .map((r, i) => ({ r, i }))
    .sort((a, b) => {
      const x = value(a.r);
      const y = value(b.r);
      const c = x < y ? -1 : x > y ? 1 : a.i - b.i;
      return sort.descending ? -c : c;
    })
    .map((e) => e.r);
}

export function rowTint(r: AlarmEvent): boolean {
  return !r.acknowledged && !r.isClearEvent;
}

// "scada_alarms": a rule array, else nothing (null and "{}" are an empty map).
export function ruleNames(stored: unknown): Map<string, string> {
  let value = stored;
  if (typeof value === 'string') {
    try {
      value = JSON.parse(value);
    } catch {
      value = null;
    }
  }
  const map = new Map<string, string>();
  if (!Array.isArray(value)) return map;
  for (const r of value) {
    if (r && typeof r === 'object' && typeof r.tagName === 'string' && typeof r.name === 'string') map.set(r.tagName, r.name);
  }
  return map;
}

export function dbRowsAsEvents(rows: readonly HistoryRow[], names: Map<string, string>): AlarmEvent[] {
  return rows.map((r) => ({
    id: String(r.id),
    originalAlarmId: String(r.id),
    timestamp: rowTimeToLocal(r.start_time),
    clearedTime: r.end_time ? rowTimeToLocal(r.end_time) : '',
    severity: r.priority,
    alarmName: names.get(r.tag_id) ?? r.message.replace(/ (발생|해지)$/, ''),
    tagName: r.tag_id,
    message: r.message,
    acknowledged: r.ack,
    isClearEvent: false,
  }));
}

interface PageLike {
  id?: unknown;
  type?: unknown;
  components?: unknown;
}

const trimmed = (v: unknown) => (typeof v === 'string' ? v.trim() : undefined);

function bindsTag(component: unknown, tag: string): boolean {
  if (!component || typeof component !== 'object') return false;
  const c = component as Record<string, unknown>;
  const bindings = c.tags && typeof c.tags === 'object' ? Object.values(c.tags) : [];
  for (const b of bindings) {
    if (typeof b === 'string' && b.trim() === tag) return true;
    if (!b || typeof b !== 'object') continue;
    const r = b as Record<string, unknown>;
    if (trimmed(r.id) === tag || trimmed(r.key) === tag || trimmed(r.tag_id) === tag) return true;
  }
  return false;
}

function sheetHasTag(sheet: unknown, tag: string): boolean {
  const nodes = sheet && typeof sheet === 'object' ? (sheet as { nodes?: unknown }).nodes : undefined;
  return Array.isArray(nodes) && nodes.some((n) => n && typeof n === 'object' && (n as { config?: { tagId?: unknown } }).config?.tagId === tag);
}

// The first page (in page order) that shows the tag.
export function pageOfTag(pages: readonly PageLike[], wireData: Record<string, unknown>, tag: string): string | null {
  for (const page of pages) {
    if (typeof page.id !== 'string') continue;
    const comps = Array.isArray(page.components) ? page.components : [];
    if (comps.some((c) => bindsTag(c, tag))) return page.id;
    if (sheetHasTag(wireData[page.id], tag)) return page.id;
    if (page.type === 'dashboard' && sheetHasTag((page as Record<string, unknown>).wireSheet, tag)) return page.id;
  }
  return null;
}
