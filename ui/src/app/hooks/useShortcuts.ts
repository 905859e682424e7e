import { useLayoutEffect, useRef } from 'react';

import { isDesktop } from '../../platform/desktop';
import { shortcutFor, type Shortcut } from './shortcuts';

// The window's keyboard commands, to the handlers given; a command without a handler here is
// left to another listener (the frame handles the page keys, the main view the others).
export function useShortcuts(isEditMode: boolean, handlers: Partial<Record<Shortcut, () => void>>) {
  const latest = useRef(handlers);
  latest.current = handlers;
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const command = shortcutFor(event, isEditMode, isDesktop);
      const run = command ? latest.current[command] : undefined;
      if (!run) return;
      event.preventDefault();
      run();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [isEditMode]);
}
