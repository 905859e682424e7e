import { useEffect, useRef } from 'react';

import { saveConfigs } from '../../settings/saveConfigs';
import { kProjectSyncedSettings } from '../../settings/settingsKeys';
import type { SettingsStore } from '../../settings/useSettingsStore';

// Project-wide preferences follow every change once the view has rendered.
export function useProjectSettingsSync(settings: SettingsStore, isAuthenticated: boolean) {
  const synced = kProjectSyncedSettings.map((name) => JSON.stringify(settings[name])).join('|');
  const first = useRef(true);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    if (!isAuthenticated) return;
    const values: Record<string, unknown> = {};
    for (const name of kProjectSyncedSettings) values[name] = settings[name];
    saveConfigs(values).catch(() => undefined);
    // Only a change of the synced values sends.
  }, [synced]);
}
