import { describe, expect, it } from 'vitest';

import { copyProjectSettings } from '../../../src/settings/saveConfigs';
import { createSettingsStore } from '../../../src/settings/settingsStore';

// The page's storage (shared by the windows of the origin) and the page itself, which hears the
// "storage" events of the other windows.
function page(stored: Record<string, string> = {}) {
  const storage = new Map(Object.entries(stored));
  const window = new EventTarget();
  const store = createSettingsStore({ read: (key) => storage.get(key) ?? null, write: (key, value) => void storage.set(key, value) }, window);
  // Two readers of the page, each following its own value.
  const seen = { theme: [] as string[], pages: [] as string[][], told: 0 };
  store.subscribe(() => void seen.told++);
  store.subscribe((s, before) => s.globalTheme !== before.globalTheme && seen.theme.push(s.globalTheme));
  store.subscribe((s, before) => s.autoRotateTargetPages !== before.autoRotateTargetPages && seen.pages.push(s.autoRotateTargetPages));
  const otherWindowWrites = (key: string, value: string) => {
    storage.set(key, value);
    window.dispatchEvent(new Event('storage'));
  };
  return { storage, store, seen, otherWindowWrites };
}

describe('settings store', () => {
  it('every reader of the page sees a change at once, stored in the format a reload reads', () => {
    const { storage, store, seen } = page({ scada_theme: 'dark', scada_touch_mode: 'true' });
    expect([store.getState().globalTheme, store.getState().isTouchMode]).toEqual(['dark', true]);
    store.getState().toggleGlobalTheme();
    store.getState().setAutoRotateTargetPages(['p1', 'p2']);
    store.getState().toggleTouchMode();
    expect(seen).toEqual({ theme: ['light'], pages: [['p1', 'p2']], told: 3 });
    expect(Object.fromEntries(storage)).toEqual({ scada_theme: 'light', scada_touch_mode: 'false', scada_auto_rotate_targets: '["p1","p2"]' });
  });

  it("another window's change reaches every reader through the one storage listener; an unrelated one disturbs none", () => {
    const { store, seen, otherWindowWrites } = page();
    otherWindowWrites('scada_theme', 'cyber');
    otherWindowWrites('scada_auto_rotate_targets', '["p3"]');
    otherWindowWrites('scada_ai_chat_history', '[]');
    expect(seen).toEqual({ theme: ['cyber'], pages: [['p3']], told: 2 });
    expect(store.getState().globalTheme).toBe('cyber');
  });

  it("the project's values at login are stored as texts and shown at once", () => {
    const { storage, store, seen } = page({ scada_auto_rotate_idle: '5' });
    copyProjectSettings({ autoRefreshTime: null }, store.getState());
    expect(seen.told).toBe(0);
    copyProjectSettings({ isOperationMode: true, autoRotateTargetPages: ['a'], autoRotateIdleMinutes: 20, autoRefreshTime: null }, store.getState());
    expect([seen.pages, seen.told]).toEqual([[['a']], 1]);
    expect([store.getState().isOperationMode, store.getState().autoRotateIdleMinutes]).toEqual([true, 20]);
    expect(Object.fromEntries(storage)).toEqual({ scada_operation_mode: 'true', scada_auto_rotate_targets: '["a"]', scada_auto_rotate_idle: '20' });
  });
});
