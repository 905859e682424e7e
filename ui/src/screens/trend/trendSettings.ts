// The trend screen's settings, shared with the report tab: one store, written at once to local
// storage, and in the desktop window also kept as "trend_map_settings" (useTrendSettingsSync).
import { create } from 'zustand';

import { readLocal, writeLocal } from '../../platform/storage';
import { readPens, type Pen } from './trendPens';
import { isTimeRange, type TimeRange } from './trendRanges';

export type SubTab = 'chart' | 'table';
export type ViewMode = '1' | '2' | '4';

export const TrendKey = {
  subTab: 'trend_subTab',
  pens: 'trend_pens',
  timeRange: 'trend_timeRange',
  panelOpen: 'trend_panelOpen',
  viewMode: 'trend_viewMode',
  viewModeReset: 'trend_viewMode_reset_v1',
  desktop: 'trend_map_settings',
} as const;

export interface TrendSettings {
  subTab: SubTab;
  trendPens: Pen[];
  isPanelOpen: boolean;
  timeRange: TimeRange;
  viewMode: ViewMode;
  // The report tab's own (its local storage is the report's business).
  tableViewMode: ViewMode;
  tableSelectedModelIds: string[];
  tableSelectedModelIds2: string[];
}

export const isViewMode = (v: unknown): v is ViewMode => v === '1' || v === '2' || v === '4';
const isSubTab = (v: unknown): v is SubTab => v === 'chart' || v === 'table';
const idList = (v: unknown): string[] | null => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : null);

export interface KeyValueStore {
  get(key: string): string | null;
  set(key: string, value: string): void;
}

export const localStore: KeyValueStore = { get: readLocal, set: writeLocal };

function parseJson(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

// The settings local storage holds, unreadable values giving the defaults; applies the
// one-time view reset when its mark is absent.
export function readLocalSettings(store: KeyValueStore): TrendSettings {
  const subTab = store.get(TrendKey.subTab);
  const range = store.get(TrendKey.timeRange);
  const view = store.get(TrendKey.viewMode);
  const settings: TrendSettings = {
    subTab: isSubTab(subTab) ? subTab : 'chart',
    trendPens: readPens(parseJson(store.get(TrendKey.pens))),
    isPanelOpen: store.get(TrendKey.panelOpen) !== 'false',
    timeRange: isTimeRange(range) ? range : '1h',
    viewMode: isViewMode(view) ? view : '1',
    tableViewMode: '1',
    tableSelectedModelIds: [],
    tableSelectedModelIds2: [],
  };
  if (store.get(TrendKey.viewModeReset) === null) resetViews(settings, store);
  return settings;
}

function resetViews(settings: TrendSettings, store: KeyValueStore): void {
  settings.viewMode = '1';
  settings.tableViewMode = '1';
  store.set(TrendKey.viewMode, '1');
  store.set(TrendKey.viewModeReset, 'true');
}

export function writeLocalSettings(s: TrendSettings, store: KeyValueStore): void {
  store.set(TrendKey.subTab, s.subTab);
  store.set(TrendKey.pens, JSON.stringify(s.trendPens));
  store.set(TrendKey.timeRange, s.timeRange);
  store.set(TrendKey.panelOpen, s.isPanelOpen ? 'true' : 'false');
  store.set(TrendKey.viewMode, s.viewMode);
}

// The settings after the desktop's stored text is applied over the local ones; marked: the
// view-reset mark was set before this window's first read of local storage.
export function applyDesktopSettings(current: TrendSettings, text: unknown, store: KeyValueStore, marked = store.get(TrendKey.viewModeReset) !== null): TrendSettings {
  const value = typeof text === 'string' ? parseJson(text) : text;
  const next = { ...current };
  if (!value || typeof value !== 'object' || Array.isArray(value) || Object.keys(value).length === 0) {
    if (!marked) resetViews(next, store);
    return next;
  }
  const o = value as Record<string, unknown>;
  if (isSubTab(o.subTab)) next.subTab = o.subTab;
  if (Array.isArray(o.trendPens)) next.trendPens = readPens(o.trendPens);
  if (typeof o.isPanelOpen === 'boolean') next.isPanelOpen = o.isPanelOpen;
  if (isTimeRange(o.timeRange)) next.timeRange = o.timeRange;
  if (marked) {
    if (isViewMode(o.viewMode)) next.viewMode = o.viewMode;
    if (isViewMode(o.tableViewMode)) next.tableViewMode = o.tableViewMode;
  } else resetViews(next, store);
  const ids = idList(o.tableSelectedModelIds);
  if (ids) next.tableSelectedModelIds = ids;
  const ids2 = idList(o.tableSelectedModelIds2);
  if (ids2) next.tableSelectedModelIds2 = ids2;
  return next;
}

export function desktopText(s: TrendSettings): string {
  const { subTab, trendPens, isPanelOpen, timeRange, viewMode, tableViewMode, tableSelectedModelIds, tableSelectedModelIds2 } = s;
  return JSON.stringify({ subTab, trendPens, isPanelOpen, timeRange, viewMode, tableViewMode, tableSelectedModelIds, tableSelectedModelIds2 });
}

export interface TrendSettingsStore extends TrendSettings {
  // Set once the desktop's stored settings were read (or there is none to read).
  loaded: boolean;
  update: (change: Partial<TrendSettings>) => void;
  replace: (next: TrendSettings) => void;
  setLoaded: () => void;
}

const pick = (s: TrendSettingsStore): TrendSettings => ({
  subTab: s.subTab,
  trendPens: s.trendPens,
  isPanelOpen: s.isPanelOpen,
  timeRange: s.timeRange,
  viewMode: s.viewMode,
  tableViewMode: s.tableViewMode,
  tableSelectedModelIds: s.tableSelectedModelIds,
  tableSelectedModelIds2: s.tableSelectedModelIds2,
});

export const currentTrendSettings = (): TrendSettings => pick(useTrendSettings.getState());

// Read before the local settings set it.
export const kMarkedAtStart = localStore.get(TrendKey.viewModeReset) !== null;

export const useTrendSettings = create<TrendSettingsStore>((set, get) => ({
  ...readLocalSettings(localStore),
  loaded: false,
  update: (change) => {
    set(change);
    writeLocalSettings(pick(get()), localStore);
  },
  replace: (next) => {
    set(next);
    writeLocalSettings(next, localStore);
  },
  setLoaded: () => set({ loaded: true }),
}));
