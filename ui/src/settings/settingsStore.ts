// The display and operation preferences of the window in one store. Every reader of the page sees a
// change at once; the values live in local storage so that every window of the origin shares
// them, and another window's change arrives through the one "storage" listener of the store.
import { createStore, type StoreApi } from 'zustand/vanilla';

import { readLocal, writeLocal } from '../platform/storage';
import { kSettings, readAllSettings, readSetting, writeSetting, type SettingName, type Settings } from './settingsKeys';

export interface SettingsStore extends Settings {
  setGlobalShowCoords: (on: boolean) => void;
  toggleGlobalTheme: () => void;
  changeGlobalTheme: (theme: string) => void;
  changeGlobalFont: (font: string) => void;
  toggleBemsModule: () => void;
  toggleAiModule: () => void;
  togglePsychrometricModule: () => void;
  toggleAiAssistantModule: () => void;
  toggleMaintenanceWidget: () => void;
  toggleTouchMode: () => void;
  toggleOperationMode: () => void;
  setAutoRefreshHours: (hours: number) => void;
  setAutoRefreshTime: (time: string) => void;
  toggleAutoRotate: () => void;
  setAutoRotateIdleMinutes: (minutes: number) => void;
  setAutoRotateIntervalSeconds: (seconds: number) => void;
  setAutoRotateTargetPages: (pages: string[]) => void;
  changePageTransition: (transition: string) => void;
  // Stores texts as they came (the project's configuration at login) and shows what they read as.
  storeTexts: (texts: Partial<Record<SettingName, string>>) => void;
}

export interface SettingsSource {
  read: (key: string) => string | null;
  write: (key: string, value: string) => void;
}

type FlagName = { [K in SettingName]: Settings[K] extends boolean ? K : never }[SettingName];

const same = (a: unknown, b: unknown) => Object.is(a, b) || (Array.isArray(a) && Array.isArray(b) && JSON.stringify(a) === JSON.stringify(b));

// Only the values that differ, so readers of the others keep what they hold and nobody is told of
// nothing.
function update(store: StoreApi<SettingsStore>, next: Partial<Settings>): void {
  const current = store.getState();
  const out: Record<string, unknown> = {};
  for (const name of Object.keys(next) as SettingName[]) if (!same(current[name], next[name])) out[name] = next[name];
  if (Object.keys(out).length > 0) store.setState(out as Partial<Settings>);
}

export function createSettingsStore(source: SettingsSource, otherWindows?: Pick<EventTarget, 'addEventListener'>): StoreApi<SettingsStore> {
  const store = createStore<SettingsStore>()((setState, get) => {
    const set = <K extends SettingName>(name: K, value: Settings[K]) => {
      source.write(kSettings[name].key, writeSetting(kSettings[name].kind, value));
      setState({ [name]: value } as Partial<SettingsStore>);
    };
    const flip = (name: FlagName) => set(name, !get()[name]);
    return {
      ...readAllSettings(source.read),
      setGlobalShowCoords: (on) => set('globalShowCoords', on),
      toggleGlobalTheme: () => set('globalTheme', get().globalTheme === 'light' ? 'dark' : 'light'),
      changeGlobalTheme: (theme) => set('globalTheme', theme),
      changeGlobalFont: (font) => set('globalFont', font),
      toggleBemsModule: () => flip('isBemsEnabled'),
      toggleAiModule: () => flip('isAiEnabled'),
      togglePsychrometricModule: () => flip('isPsychrometricEnabled'),
      toggleAiAssistantModule: () => flip('isAiAssistantEnabled'),
      toggleMaintenanceWidget: () => flip('isMaintenanceWidgetEnabled'),
      toggleTouchMode: () => flip('isTouchMode'),
      toggleOperationMode: () => flip('isOperationMode'),
      setAutoRefreshHours: (hours) => set('autoRefreshHours', hours),
      setAutoRefreshTime: (time) => set('autoRefreshTime', time),
      toggleAutoRotate: () => flip('isAutoRotateEnabled'),
      setAutoRotateIdleMinutes: (minutes) => set('autoRotateIdleMinutes', minutes),
      setAutoRotateIntervalSeconds: (seconds) => set('autoRotateIntervalSeconds', seconds),
      setAutoRotateTargetPages: (pages) => set('autoRotateTargetPages', pages),
      changePageTransition: (transition) => set('pageTransition', transition),
      storeTexts: (texts) => {
        const next: Record<string, unknown> = {};
        for (const [name, text] of Object.entries(texts) as Array<[SettingName, string]>) {
          const setting = kSettings[name];
          source.write(setting.key, text);
          next[name] = readSetting(setting.kind, text, setting.fallback);
        }
        update(store, next as Partial<Settings>);
      },
    };
  });
  otherWindows?.addEventListener('storage', () => update(store, readAllSettings(source.read)));
  return store;
}

// The page's one store, listening from the page's start on, so no other window's change is lost.
export const settingsStore: StoreApi<SettingsStore> = createSettingsStore(
  { read: readLocal, write: writeLocal },
  typeof window !== 'undefined' ? window : undefined,
);
