import { useLayoutEffect, type RefObject } from 'react';

import { useKeyLayer } from './escapeLayers';

// While a menu is open, a press anywhere outside its box closes it, and so does Escape while it
// is the layer on top.
export function useOutsideClose(box: RefObject<HTMLElement | null>, open: boolean, close: () => void): void {
  useKeyLayer(open, { onEscape: close });
  useLayoutEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) close();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [open, box, close]);
}
