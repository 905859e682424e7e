// The impeller inside the pumps: one turn a second while running, measured from the previous tick
// (a step at most 0.1 s); a new time base after the page was hidden, so it resumes without a jump.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Circle, Group, Rect } from 'react-konva';

import { requestLayerRedraw } from '../foundation/animationTick';
import { useAnimationTick } from '../foundation/useAnimationTick';
import { impellerAngle } from './rotatingRules';

const kOff = { perfectDrawEnabled: false, shadowForStrokeEnabled: false } as const;

export function SpinningImpeller({ x, y, r, running }: { x: number; y: number; r: number; running: boolean }) {
  const rotor = useRef<Konva.Group>(null);
  const last = useRef<number | undefined>(undefined);
  useEffect(() => {
    last.current = undefined;
    if (!running) return;
    const restart = () => (last.current = undefined);
    document.addEventListener('visibilitychange', restart);
    return () => document.removeEventListener('visibilitychange', restart);
  }, [running]);
  useAnimationTick(running, () => {
    const node = rotor.current;
    if (!node) return;
    const now = performance.now();
    if (last.current !== undefined) node.rotation(impellerAngle(node.rotation(), now - last.current));
    last.current = now;
    requestLayerRedraw(node.getLayer());
  });
  const blade = running ? '#38bdf8' : '#475569';
  return (
    <Group x={x} y={y} listening={false}>
      <Circle radius={r} fill="#0f172a" {...kOff} />
      <Group ref={rotor} name="rotor impeller">
        <Rect x={-r * 0.85} y={-r * 0.18} width={r * 1.7} height={r * 0.36} cornerRadius={r * 0.18} fill={blade} {...kOff} />
      </Group>
      <Circle radius={r * 0.22} fill="#1e293b" {...kOff} />
    </Group>
  );
}
