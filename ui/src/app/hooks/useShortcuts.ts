import { useLayoutEffect, useRef } from 'react';

import { isDesktop } from '../../platform/desktop';
import { shortcutFor, type Shortcut } from './shortcuts';

// The window's keyboard commands, to the handlers of the frame.
export function useShortcuts(isEditMode: boolean, handlers: Record<Shortcut, () => void>) {
  const latest = useRef(handlers);
  latest.current = handlers;
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const command = shortcutFor(event, isEditMode, isDesktop);
      if (!command) return;
      event.preventDefault();
      latest.current[command]();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [isEditMode]);
}
