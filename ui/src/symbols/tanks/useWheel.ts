// A wheel that turns `step` degrees a tick while running and stands at 0° once stopped.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';

import { requestLayerRedraw } from '../foundation/animationTick';
import { useAnimationTick } from '../foundation/useAnimationTick';
import { nextAngle } from './tankRules';

export function useWheel(running: boolean, step: number, alsoStep?: () => void) {
  const wheel = useRef<Konva.Group>(null);
  useAnimationTick(running, () => {
    const node = wheel.current;
    if (!node) return;
    node.rotation(nextAngle(node.rotation(), step));
    alsoStep?.();
    requestLayerRedraw(node.getLayer());
  });
  useEffect(() => {
    if (running || !wheel.current) return;
    wheel.current.rotation(0);
    requestLayerRedraw(wheel.current.getLayer());
  }, [running]);
  return wheel;
}
