// The circular fan: three blades, turned by 45 degrees while running (no motion).
import { Circle, Group } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { FanBlades } from './FanBlades';
import { kOff } from './parts';
import { isRunningFor } from './rotatingRules';

export function SymbolFan({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('Fan', inputs.val);
  const r = Math.min(w, h) / 2;
  return (
    <Group listening={false}>
      <Circle x={w / 2} y={h / 2} radius={r} fill="#334155" stroke="#cbd5e1" strokeWidth={2} {...kOff} />
      <FanBlades x={w / 2} y={h / 2} r={r * 0.9} count={3} fill={running ? '#10b981' : '#64748b'} rotation={running ? 45 : 0} />
    </Group>
  );
}
