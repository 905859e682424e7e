// A rotor turned by a fixed step on every tick while it runs; it stays where it is when stopped.
import type Konva from 'konva';
import { useRef } from 'react';

import { requestLayerRedraw } from '../foundation/animationTick';
import { useAnimationTick } from '../foundation/useAnimationTick';
import { nextAngle } from './rotatingRules';

export function useRotor(active: boolean, step: number, extra?: () => void) {
  const rotor = useRef<Konva.Group>(null);
  useAnimationTick(active, () => {
    const node = rotor.current;
    if (!node) return;
    node.rotation(nextAngle(node.rotation(), step));
    extra?.();
    requestLayerRedraw(node.getLayer());
  });
  return rotor;
}
