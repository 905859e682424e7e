// The submersible drainage pump hanging on its lifting chain beside the discharge pipe.
import { Circle, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, lampColour, overrideColour } from './rotatingRules';

export function SymbolDrainPump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('DrainPump', inputs.val);
  const body = overrideColour(inputs.comp) ?? '#475569';
  return (
    <Group listening={false}>
      <Rect x={w * 0.62} y={0} width={w * 0.14} height={h * 0.8} fill="#94a3b8" stroke="#64748b" strokeWidth={1} {...kOff} />
      <Line points={[w * 0.4, 0, w * 0.4, h * 0.55]} stroke="#a8a29e" strokeWidth={2} dash={[4, 3]} {...kOff} />
      <Rect x={w * 0.18} y={h * 0.55} width={w * 0.44} height={h * 0.3} cornerRadius={6} fill={body} stroke="#1e293b" strokeWidth={1.5} {...kOff} />
      <Rect x={w * 0.62} y={h * 0.66} width={w * 0.14} height={h * 0.08} fill={body} {...kOff} />
      <Rect x={w * 0.14} y={h * 0.85} width={w * 0.52} height={h * 0.08} fill="#334155" {...kOff} />
      <Circle x={w * 0.4} y={h * 0.55} radius={3} stroke="#a8a29e" strokeWidth={1.5} {...kOff} />
      <StatusLamp x={w * 0.4} y={h * 0.7} r={Math.max(3, w * 0.06)} fill={lampColour(running)} />
    </Group>
  );
}
