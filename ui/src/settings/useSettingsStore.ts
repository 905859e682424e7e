// The display and operation preferences of the window, in local storage so that every window of
// the origin shares them; another window's change arrives through the "storage" event.
import { useCallback, useLayoutEffect, useMemo, useState } from 'react';

import { kSettings, readAllSettings, writeSetting, type SettingName, type Settings } from './settingsKeys';
import { readLocal, writeLocal } from '../platform/storage';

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
}

export function applyTheme(theme: string): void {
  document.documentElement.setAttribute('data-theme', theme);
}

export function applyFont(font: string): void {
  document.documentElement.style.setProperty('--app-font', font);
}

export function useSettingsStore(): SettingsStore {
  const [settings, setSettings] = useState<Settings>(() => readAllSettings(readLocal));

  // Listening and applying from the commit on: another window's change made as this one appears
  // is not lost, and the page never shows without its theme.
  useLayoutEffect(() => {
    const reread = () => setSettings(readAllSettings(readLocal));
    window.addEventListener('storage', reread);
    return () => window.removeEventListener('storage', reread);
  }, []);

  useLayoutEffect(() => {
    applyTheme(settings.globalTheme);
    writeLocal(kSettings.globalTheme.key, settings.globalTheme);
  }, [settings.globalTheme]);

  useLayoutEffect(() => applyFont(settings.globalFont), [settings.globalFont]);

  const set = useCallback(<K extends SettingName>(name: K, value: Settings[K]) => {
    writeLocal(kSettings[name].key, writeSetting(kSettings[name].kind, value));
    setSettings((current) => ({ ...current, [name]: value }));
  }, []);

  const flip = useCallback(
    (name: SettingName) =>
      setSettings((current) => {
        const value = !current[name];
        writeLocal(kSettings[name].key, String(value));
        return { ...current, [name]: value };
      }),
    [],
  );

  return useMemo(
    () => ({
      ...settings,
      setGlobalShowCoords: (on: boolean) => set('globalShowCoords', on),
      toggleGlobalTheme: () => set('globalTheme', settings.globalTheme === 'light' ? 'dark' : 'light'),
      changeGlobalTheme: (theme: string) => set('globalTheme', theme),
      changeGlobalFont: (font: string) => set('globalFont', font),
      toggleBemsModule: () => flip('isBemsEnabled'),
      toggleAiModule: () => flip('isAiEnabled'),
      togglePsychrometricModule: () => flip('isPsychrometricEnabled'),
      toggleAiAssistantModule: () => flip('isAiAssistantEnabled'),
      toggleMaintenanceWidget: () => flip('isMaintenanceWidgetEnabled'),
      toggleTouchMode: () => flip('isTouchMode'),
      toggleOperationMode: () => flip('isOperationMode'),
      setAutoRefreshHours: (hours: number) => set('autoRefreshHours', hours),
      setAutoRefreshTime: (time: string) => set('autoRefreshTime', time),
      toggleAutoRotate: () => flip('isAutoRotateEnabled'),
      setAutoRotateIdleMinutes: (minutes: number) => set('autoRotateIdleMinutes', minutes),
      setAutoRotateIntervalSeconds: (seconds: number) => set('autoRotateIntervalSeconds', seconds),
      setAutoRotateTargetPages: (pages: string[]) => set('autoRotateTargetPages', pages),
      changePageTransition: (transition: string) => set('pageTransition', transition),
    }),
    [settings, set, flip],
  );
}
