// Hooks of the plant panels and views: a timer stopped on unmount, the header clock and the
// SVG ids of one drawing.
import { useEffect, useId, useRef, useState } from 'react';

import { localTime } from '../../kit/timeText';
import { scopedIdBase } from './pidRules';

// Calls the latest callback every period while mounted.
export function useInterval(callback: () => void, periodMs: number): void {
  const latest = useRef(callback);
  latest.current = callback;
  useEffect(() => {
    const timer = setInterval(() => latest.current(), periodMs);
    return () => clearInterval(timer);
  }, [periodMs]);
}

export function useClock(): string {
  const [text, setText] = useState(() => localTime(new Date()));
  useInterval(() => setText(localTime(new Date())), 1000);
  return text;
}

// Ids of this drawing's gradients, clips and animations: its component's id and its own
// instance, so neither two components nor two drawings of one component share them.
export function useScopedIds(prefix: string, componentId: unknown): (name: string) => string {
  const base = scopedIdBase(prefix, typeof componentId === 'string' ? componentId : '', useId());
  return (name: string) => `${base}-${name}`;
}
