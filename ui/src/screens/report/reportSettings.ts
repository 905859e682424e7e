// The report tab's saved selections: its view and the two panes' model ids. They travel inside
// the trend screen's settings object ("trend_map_settings") under these same key names; the
// trend store reads them with reportSettingsOf and hands stored ones back through applyReportSettings.
import { create } from 'zustand';

export type ReportViewMode = '1' | '2';

export interface ReportSettings {
  tableViewMode: ReportViewMode;
  tableSelectedModelIds: string[];
  tableSelectedModelIds2: string[];
}

export interface ReportSettingsStore extends ReportSettings {
  setViewMode(mode: ReportViewMode): void;
  setSelection(pane: 0 | 1, ids: string[]): void;
  apply(stored: unknown): void;
}

export const defaultReportSettings = (): ReportSettings => ({ tableViewMode: '1', tableSelectedModelIds: [], tableSelectedModelIds2: [] });

const ids = (v: unknown): string[] | undefined => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : undefined);

// The stored object's report keys that are readable; others keep what the store holds.
export function readReportSettings(stored: unknown): Partial<ReportSettings> {
  if (!stored || typeof stored !== 'object') return {};
  const s = stored as Record<string, unknown>;
  const out: Partial<ReportSettings> = {};
  if (s.tableViewMode === '1' || s.tableViewMode === '2') out.tableViewMode = s.tableViewMode;
  const left = ids(s.tableSelectedModelIds);
  const right = ids(s.tableSelectedModelIds2);
  if (left) out.tableSelectedModelIds = left;
  if (right) out.tableSelectedModelIds2 = right;
  return out;
}

export const useReportSettings = create<ReportSettingsStore>()((set) => ({
  ...defaultReportSettings(),
  setViewMode: (tableViewMode) => set({ tableViewMode }),
  setSelection: (pane, list) => set(pane === 0 ? { tableSelectedModelIds: list } : { tableSelectedModelIds2: list }),
  apply: (stored) => set(readReportSettings(stored)),
}));

export function reportSettingsOf(s: ReportSettings): ReportSettings {
  return { tableViewMode: s.tableViewMode, tableSelectedModelIds: s.tableSelectedModelIds, tableSelectedModelIds2: s.tableSelectedModelIds2 };
}

export const applyReportSettings = (stored: unknown) => useReportSettings.getState().apply(stored);
