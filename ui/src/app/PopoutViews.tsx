// The small wrappers of the 3-D and energy pop-out windows: whole window, own theme, closed by
// the logout broadcast of another window.
import { useLayoutEffect } from 'react';

import { invoke, on } from '../platform/invoke';
import { ShellEvent } from '../platform/windowEvents';
import { useTagPoller } from '../polling/useTagPoller';
import { readLocal } from '../platform/storage';
import { applyTheme } from '../settings/useSettingsStore';
import { StorageKey } from '../platform/storageKeys';
import { BemsScreen } from '../screens/bems/BemsScreen';
import { TwinScreen } from '../screens/twin/TwinScreen';

// From the commit on, like the main view's settings: a theme change made as the window appears is
// not lost.
function usePopoutTheme(): void {
  useLayoutEffect(() => {
    const apply = () => applyTheme(readLocal(StorageKey.theme) || 'dark');
    apply();
    window.addEventListener('storage', apply);
    return () => window.removeEventListener('storage', apply);
  }, []);
  useLayoutEffect(() => on(ShellEvent.LogoutBroadcast, () => void invoke('close-window').catch(() => undefined)), []);
}

export function ThreeDView() {
  usePopoutTheme();
  const { tags } = useTagPoller({ isAuthenticated: true, isEditMode: false, isLiveMonitoring: false });
  return (
    <div className="tv-popout-fill" data-view="3d">
      <TwinScreen tags={tags} />
    </div>
  );
}

export function BemsView() {
  usePopoutTheme();
  return (
    <div className="tv-popout-fill" data-view="bems">
      <BemsScreen readOnly fallback={<div className="tv-popout-loading">INITIALIZING BEMS ENERGY ENGINE...</div>} />
    </div>
  );
}
