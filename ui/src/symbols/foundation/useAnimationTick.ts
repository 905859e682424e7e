// Runs `step` every tick while `active`; cancelled when it stops or the symbol leaves.
import { useEffect, useRef } from 'react';

import { AnimationTick, windowSlowFrames } from './animationTick';

export function useAnimationTick(active: boolean, step: () => void): void {
  const latest = useRef(step);
  latest.current = step;
  useEffect(() => {
    if (!active) return;
    const tick = new AnimationTick(windowSlowFrames(), () => latest.current());
    tick.start();
    return () => tick.stop();
  }, [active]);
}
