// The palette's pop-ups (item preview, group members) and the keys and presses that close them:
// Escape disarms and closes the group pop-ups; a press anywhere outside a pop-up closes them
// all, as does a right click outside the items. The armed item goes when the palette does.
import { useLayoutEffect, useState } from 'react';

import { useArmedItem } from '../placement';
import type { BuiltinItem, PaletteItem } from './paletteItems';

export interface PopupAt<T> {
  item: T;
  x: number;
  y: number;
}

const within = (target: EventTarget | null, selector: string) => target instanceof Element && !!target.closest(selector);

export function usePalettePopups() {
  const [preview, setPreview] = useState<PopupAt<PaletteItem> | null>(null);
  const [group, setGroup] = useState<PopupAt<BuiltinItem> | null>(null);
  const closeAll = () => {
    setPreview(null);
    setGroup(null);
  };
  useLayoutEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      if (useArmedItem.getState().armed) useArmedItem.getState().arm(null);
      setGroup(null);
    };
    const onDown = (e: MouseEvent) => {
      if (!within(e.target, '[data-palette-popup]')) closeAll();
    };
    const onContext = (e: MouseEvent) => {
      if (!within(e.target, '[data-palette-item]')) closeAll();
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('mousedown', onDown, true);
    window.addEventListener('contextmenu', onContext);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('mousedown', onDown, true);
      window.removeEventListener('contextmenu', onContext);
      useArmedItem.getState().arm(null);
    };
  }, []);
  return { preview, setPreview, group, setGroup, closeAll };
}
