import { useEffect, useRef } from 'react';

import { getWindowPrefs, setWindowPrefs, type WindowPrefs } from '../../api/system';
import { isDesktop } from '../../platform/desktop';

// When the user changes, the window takes that user's sidebar and palette preferences; every
// later change of either is written back. Failures are ignored.
export function useWindowPrefs(user: string, prefs: WindowPrefs, apply: (prefs: WindowPrefs) => void) {
  const loadedFor = useRef<string | null>(null);
  const applyRef = useRef(apply);
  applyRef.current = apply;
  useEffect(() => {
    if (!isDesktop || !user) return;
    loadedFor.current = null;
    let live = true;
    getWindowPrefs(user).then(
      (read) => {
        if (!live) return;
        applyRef.current({ sidebar: read?.sidebar !== false, palette: read?.palette !== false });
        loadedFor.current = user;
      },
      () => live && (loadedFor.current = user),
    );
    return () => {
      live = false;
    };
  }, [user]);
  useEffect(() => {
    if (!isDesktop || loadedFor.current !== user) return;
    setWindowPrefs(user, prefs).catch(() => undefined);
  }, [user, prefs.sidebar, prefs.palette]);
}
