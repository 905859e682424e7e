// The window's view of the settings store; the main view also applies the theme and the font.
import { useLayoutEffect } from 'react';
import { useStore } from 'zustand';

import { writeLocal } from '../platform/storage';
import { kSettings } from './settingsKeys';
import { settingsStore, type SettingsStore } from './settingsStore';

export type { SettingsStore } from './settingsStore';

export function applyTheme(theme: string): void {
  document.documentElement.setAttribute('data-theme', theme);
}

export function applyFont(font: string): void {
  document.documentElement.style.setProperty('--app-font', font);
}

export function useSettingsStore(): SettingsStore;
export function useSettingsStore<T>(select: (state: SettingsStore) => T): T;
export function useSettingsStore<T>(select?: (state: SettingsStore) => T) {
  return useStore(settingsStore, select ?? ((s: SettingsStore) => s as unknown as T));
}

// From the commit on, so the page never shows without its theme.
export function useAppliedLooks(): void {
  const theme = useSettingsStore((s) => s.globalTheme);
  const font = useSettingsStore((s) => s.globalFont);
  useLayoutEffect(() => {
    applyTheme(theme);
    writeLocal(kSettings.globalTheme.key, theme);
  }, [theme]);
  useLayoutEffect(() => applyFont(font), [font]);
}
