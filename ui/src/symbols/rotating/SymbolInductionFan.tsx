// The ceiling jet fan: its rotor turns 12 degrees a tick and an airflow streak slides left.
import type Konva from 'konva';
import { useRef } from 'react';
import { Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { FanBlades } from './FanBlades';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, kTickSteps, lampColour, motionStopped, nextStreak } from './rotatingRules';
import { useRotor } from './useRotor';

export function SymbolInductionFan({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('InductionFan', inputs.val);
  const streak = useRef<Konva.Line>(null);
  const rotor = useRotor(running && !motionStopped(inputs.comp), kTickSteps.InductionFan, () => {
    streak.current?.x(nextStreak(streak.current.x(), w));
  });
  const r = Math.min(h * 0.36, w * 0.2);
  return (
    <Group listening={false}>
      <Rect x={w * 0.05} y={h * 0.15} width={w * 0.9} height={h * 0.7} cornerRadius={h * 0.3} fill={running ? '#f0f9ff' : '#f8fafc'} stroke={running ? '#06b6d4' : '#94a3b8'} strokeWidth={running ? 2.5 : 1.5} {...kOff} />
      <FanBlades x={w * 0.3} y={h / 2} r={r} count={4} fill={running ? '#06b6d4' : '#94a3b8'} rotorRef={rotor} />
      {running && (
        <Group clipX={0} clipY={0} clipWidth={w} clipHeight={h}>
          <Line ref={streak} name="streak" x={40} points={[w * 0.55, h / 2, w * 0.9, h / 2]} stroke="rgba(6,182,212,0.6)" strokeWidth={2} dash={[6, 4]} {...kOff} />
        </Group>
      )}
      <StatusLamp x={w * 0.88} y={h * 0.25} r={Math.max(3, h * 0.07)} fill={lampColour(running)} />
    </Group>
  );
}
