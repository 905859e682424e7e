import { useEffect } from 'react';

export const kCleanupMs = 10 * 60 * 1000;

// Every 10 minutes outside edit routes the page gives memory back: the garbage collector runs
// when the page offers one.
export function useMemoryCleanup(isEditRoute: boolean) {
  useEffect(() => {
    if (isEditRoute) return;
    const timer = setInterval(() => {
      const gc = (window as unknown as { gc?: () => void }).gc;
      if (typeof gc === 'function') gc();
    }, kCleanupMs);
    return () => clearInterval(timer);
  }, [isEditRoute]);
}
