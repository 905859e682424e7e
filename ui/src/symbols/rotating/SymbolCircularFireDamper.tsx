// The circular duct damper in perspective: the disc edge-on when open, face-on when closed.
import { Ellipse, Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, lampColour } from './rotatingRules';

export function SymbolCircularFireDamper({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const open = isRunningFor('CircularFireDamper', inputs.val);
  const r = Math.min(w, h) * 0.36;
  const cx = w * 0.5;
  const cy = h * 0.55;
  return (
    <Group listening={false}>
      <Rect x={cx - r * 1.3} y={cy - r} width={r * 2.6} height={r * 2} fill="#64748b" {...kOff} />
      <Ellipse x={cx - r * 1.3} y={cy} radiusX={r * 0.35} radiusY={r} fill="#94a3b8" stroke="#334155" strokeWidth={1.5} {...kOff} />
      <Ellipse x={cx + r * 1.3} y={cy} radiusX={r * 0.35} radiusY={r} fill="#1e293b" stroke="#334155" strokeWidth={1.5} {...kOff} />
      <Ellipse name="damper-disc" x={cx} y={cy} radiusX={open ? r * 0.9 : r * 0.35} radiusY={open ? r * 0.12 : r * 0.95} fill="#cbd5e1" stroke="#475569" strokeWidth={1.5} {...kOff} />
      <StatusLamp x={w * 0.88} y={h * 0.12} r={Math.max(3, w * 0.05)} fill={lampColour(open)} />
    </Group>
  );
}
