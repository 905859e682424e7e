// The report tab's saved selections: its view and the two panes' model ids, under the key names
// they have inside the trend screen's settings object ("trend_map_settings"). A store holding
// them answers these keys and an update(change) of some of them, as this one does.
import { create } from 'zustand';

export type ReportViewMode = '1' | '2';

export interface ReportSettings {
  tableViewMode: ReportViewMode;
  tableSelectedModelIds: string[];
  tableSelectedModelIds2: string[];
}

export interface ReportSettingsStore extends ReportSettings {
  update(change: Partial<ReportSettings>): void;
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
  update: (change) => set(change),
  apply: (stored) => set(readReportSettings(stored)),
}));

// What the panel reads; a store may allow more views than the panel has.
export interface ReportSettingsView {
  tableViewMode: string;
  tableSelectedModelIds: readonly string[];
  tableSelectedModelIds2: readonly string[];
}

// The report's keys of a store's state (the store may hold more).
export function reportSettingsOf(s: ReportSettingsView): ReportSettingsView {
  return { tableViewMode: s.tableViewMode, tableSelectedModelIds: s.tableSelectedModelIds, tableSelectedModelIds2: s.tableSelectedModelIds2 };
}

export const applyReportSettings = (stored: unknown) => useReportSettings.getState().apply(stored);
