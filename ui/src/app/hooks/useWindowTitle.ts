import { useEffect } from 'react';

import { updateWindowMode } from '../../api/system';
import { isDesktop } from '../../platform/desktop';
import { loadShell } from '../../platform/shell';
import type { Branding } from '../Splash';
import { windowTitle } from '../modes';

// The window's title (and, in the desktop, its icon and the mode the shell titles it by).
export function useWindowTitle(branding: Branding, isEditMode: boolean, isAuthenticated: boolean, isPopout: boolean) {
  useEffect(() => {
    if (isPopout) return;
    // Before a login the window shows no mode it is not in: the desktop form logs in to edit (the
    // title the window was declared with), a browser shows the brand alone.
    const title = isAuthenticated ? windowTitle(branding.name, isEditMode) : isDesktop ? windowTitle(branding.name, true) : branding.name;
    document.title = title;
    if (!isDesktop) return;
    loadShell()
      .then(async (shell) => {
        await shell.window.setTitle(title);
        if (branding.logoUrl) {
          const bytes = new Uint8Array(await (await fetch(branding.logoUrl)).arrayBuffer());
          await shell.window.setIcon(bytes);
        }
      })
      .catch(() => undefined);
    if (isAuthenticated) updateWindowMode(isEditMode ? 'edit' : 'monitoring');
  }, [isEditMode, isAuthenticated, branding, isPopout]);
}
