// The wall exhaust fan with louvres: the rotor turns 5 degrees a tick and four airflow lines move
// their dashes; running parts glow green.
import type Konva from 'konva';
import { useRef } from 'react';
import { Circle, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { FanBlades } from './FanBlades';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, kTickSteps, nextDashOffset } from './rotatingRules';
import { useRotor } from './useRotor';

export function SymbolExhaustFan({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('ExhaustFan', inputs.val);
  const flows = useRef<Array<Konva.Line | null>>([]);
  const rotor = useRotor(running, kTickSteps.ExhaustFan, () => {
    for (const line of flows.current) line?.dashOffset(nextDashOffset(line.dashOffset()));
  });
  const main = running ? '#22c55e' : '#64748b';
  const light = running ? '#4ade80' : '#94a3b8';
  const glow = (blur: number) => (running ? { shadowColor: '#22c55e', shadowBlur: blur, shadowOpacity: 0.8, shadowEnabled: true } : { shadowEnabled: false });
  const r = Math.min(w * 0.3, h * 0.36);
  const cx = w * 0.4;
  const cy = h / 2;
  return (
    <Group listening={false}>
      <Rect x={w * 0.05} y={h * 0.08} width={w * 0.7} height={h * 0.84} cornerRadius={6} stroke={main} strokeWidth={2.5} fill="#1e293b" {...kOff} {...glow(8)} />
      <Circle x={cx} y={cy} radius={r} stroke={light} strokeWidth={2} {...kOff} {...glow(8)} />
      <FanBlades x={cx} y={cy} r={r * 0.9} count={4} fill={main} rotorRef={rotor} />
      <Circle x={cx} y={cy} radius={r * 0.22} fill="#ca8a04" stroke={main} strokeWidth={1.5} {...kOff} {...glow(6)} />
      {[0.2, 0.4, 0.6, 0.8].map((f, i) => (
        <Group key={f}>
          <Line points={[w * 0.78, h * f, w * 0.86, h * f - h * 0.05]} stroke={light} strokeWidth={2} {...kOff} />
          <Line
            ref={(node) => {
              flows.current[i] = node;
            }}
            name="airflow"
            points={[w * 0.86, h * f, w, h * f]}
            stroke={light}
            strokeWidth={1.5}
            dash={[6, 4]}
            opacity={running ? 1 : 0.4}
            {...kOff}
          />
        </Group>
      ))}
      <StatusLamp x={w * 0.7} y={h * 0.16} r={Math.max(3, w * 0.035)} fill={running ? '#22c55e' : '#ef4444'} />
      {running && <Circle x={w * 0.7} y={h * 0.16} radius={Math.max(3, w * 0.035)} fill="#22c55e" {...kOff} {...glow(6)} />}
    </Group>
  );
}
