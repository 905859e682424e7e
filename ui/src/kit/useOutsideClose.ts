import { useLayoutEffect, type RefObject } from 'react';

// While a menu is open, a press anywhere outside its box closes it.
export function useOutsideClose(box: RefObject<HTMLElement | null>, open: boolean, close: () => void): void {
  useLayoutEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) close();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [open, box, close]);
}
