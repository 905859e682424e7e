// Runs `step` on every frame of the window's one shared animation loop while `active`; the lamp
// modes change at 500 ms edges and glide, which the five-a-second tick cannot show.
import { useEffect, useRef } from 'react';

import { installCanvasWindowServices, type CanvasWindow } from '../../canvas/editor/windowServices';

let nextKey = 1;

export function useFrameLoop(active: boolean, step: () => void): void {
  const latest = useRef(step);
  latest.current = step;
  useEffect(() => {
    if (!active) return;
    const key = `instrument-lamp-${nextKey++}`;
    const { animations } = installCanvasWindowServices(window as unknown as CanvasWindow);
    animations.subscribe(key, () => latest.current());
    return () => animations.unsubscribe(key);
  }, [active]);
}
