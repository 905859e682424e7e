// The desktop window keeps the trend settings in its database too: read once, before any
// save; then written 1 s after the last change. Failures are ignored.
import { useEffect } from 'react';

import { getUserSetting, saveUserSetting } from '../../api/configs';
import { isDesktop } from '../../platform/desktop';
import { applyDesktopSettings, currentTrendSettings, desktopText, kMarkedAtStart, localStore, TrendKey, useTrendSettings } from './trendSettings';

export const kSaveDelayMs = 1000;

let reading: Promise<void> | null = null;

function loadOnce(): Promise<void> {
  reading ??= getUserSetting(TrendKey.desktop)
    .then((text) => useTrendSettings.getState().replace(applyDesktopSettings(currentTrendSettings(), text, localStore, kMarkedAtStart)))
    .catch(() => undefined)
    .finally(() => useTrendSettings.getState().setLoaded());
  return reading;
}

export function useTrendSettingsSync(): void {
  useEffect(() => {
    if (!isDesktop) return;
    void loadOnce();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let last = desktopText(currentTrendSettings());
    const unsubscribe = useTrendSettings.subscribe((state) => {
      const text = desktopText(currentTrendSettings());
      if (!state.loaded || text === last) {
        last = text;
        return;
      }
      last = text;
      if (timer) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        void saveUserSetting(TrendKey.desktop, text).catch(() => undefined);
      }, kSaveDelayMs);
    });
    return () => {
      unsubscribe();
      // Leaving the screen writes a pending change now.
      if (timer) {
        clearTimeout(timer);
        void saveUserSetting(TrendKey.desktop, last).catch(() => undefined);
      }
    };
  }, []);
}
