// The inline circulation pump between its pipe stubs, with the impeller and a lamp.
import { Circle, Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, lampColour, overrideColour } from './rotatingRules';
import { SpinningImpeller } from './SpinningImpeller';

export function SymbolCircPump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('CircPump', inputs.val);
  const override = overrideColour(inputs.comp);
  const r = Math.min(w, h) * 0.32;
  const cx = w / 2;
  const cy = h * 0.55;
  return (
    <Group listening={false}>
      <Rect x={0} y={cy - r * 0.3} width={w} height={r * 0.6} fill="#94a3b8" stroke="#64748b" strokeWidth={1} {...kOff} />
      <Rect x={cx - r * 0.6} y={cy - r * 1.6} width={r * 1.2} height={r * 0.8} cornerRadius={3} fill={override ?? '#047857'} {...kOff} />
      <Circle x={cx} y={cy} radius={r} fill={override ?? '#10b981'} stroke={override ?? '#059669'} strokeWidth={3} {...kOff} />
      <SpinningImpeller x={cx} y={cy} r={r * 0.6} running={running} />
      <StatusLamp x={cx + r * 0.9} y={cy - r * 1.4} r={6} fill={lampColour(running)} />
    </Group>
  );
}
