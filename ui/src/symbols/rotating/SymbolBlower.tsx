// The turbo blower on its base: the impeller drawn turned by 45 degrees while running.
import { Circle, Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { FanBlades } from './FanBlades';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, lampColour, overrideColour } from './rotatingRules';

export function SymbolBlower({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('Blower', inputs.val);
  const body = overrideColour(inputs.comp) ?? '#475569';
  const r = Math.min(w * 0.3, h * 0.34);
  const cx = w * 0.42;
  const cy = h * 0.46;
  return (
    <Group listening={false}>
      <Rect x={w * 0.05} y={h * 0.86} width={w * 0.9} height={h * 0.1} fill="#334155" {...kOff} />
      <Rect x={cx} y={cy - r} width={w * 0.52} height={r * 0.55} fill={body} stroke="#1e293b" strokeWidth={1} {...kOff} />
      <Rect x={w * 0.72} y={cy - r * 0.1} width={w * 0.22} height={r * 0.9} cornerRadius={3} fill="#64748b" {...kOff} />
      <Circle x={cx} y={cy} radius={r} fill={body} stroke="#1e293b" strokeWidth={2} {...kOff} />
      <FanBlades x={cx} y={cy} r={r * 0.8} count={6} fill="#cbd5e1" rotation={running ? 45 : 0} />
      <StatusLamp x={w * 0.88} y={h * 0.12} r={Math.max(3, w * 0.04)} fill={lampColour(running)} />
    </Group>
  );
}
