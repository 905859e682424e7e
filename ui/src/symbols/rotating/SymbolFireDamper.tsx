// The fire damper: four blades in a frame, thin slats when open and full height when closed, and
// the fusible-link actuator at the left.
import { Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, lampColour } from './rotatingRules';

export function SymbolFireDamper({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const open = isRunningFor('FireDamper', inputs.val);
  const fx = w * 0.22;
  const fw = w * 0.72;
  const fy = h * 0.1;
  const fh = h * 0.8;
  const band = fh / 4;
  return (
    <Group listening={false}>
      <Rect x={fx} y={fy} width={fw} height={fh} stroke="#475569" strokeWidth={3} fill="#1e293b" {...kOff} />
      {[0, 1, 2, 3].map((i) => (
        <Rect key={i} name="damper-blade" x={fx + 3} y={open ? fy + band * i + band / 2 - 2 : fy + band * i + 1} width={fw - 6} height={open ? 4 : band - 2} fill="#94a3b8" {...kOff} />
      ))}
      <Rect x={w * 0.02} y={h * 0.4} width={w * 0.18} height={h * 0.2} cornerRadius={2} fill="#f97316" {...kOff} />
      <StatusLamp x={fx + fw - 8} y={fy - 2} r={Math.max(3, w * 0.05)} fill={lampColour(open)} />
    </Group>
  );
}
