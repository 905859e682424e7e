// The sirocco (multi-blade) fan on its stand with the drive accent; no motion.
import { Circle, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff } from './parts';
import { isRunningFor } from './rotatingRules';

export function SymbolSiroccoFan({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('SiroccoFan', inputs.val);
  const r = Math.min(w, h) * 0.32;
  const cx = w * 0.45;
  const cy = h * 0.45;
  const blades = Array.from({ length: 24 }, (_, i) => (i * Math.PI * 2) / 24);
  return (
    <Group listening={false}>
      <Rect x={w * 0.1} y={h * 0.85} width={w * 0.8} height={h * 0.08} fill="#334155" {...kOff} />
      <Rect x={cx - r * 0.2} y={cy} width={r * 0.4} height={h * 0.4} fill="#475569" {...kOff} />
      <Rect x={cx} y={cy - r} width={w * 0.5} height={r * 0.6} fill="#64748b" stroke="#334155" strokeWidth={1} {...kOff} />
      <Circle x={cx} y={cy} radius={r} fill="#64748b" stroke="#334155" strokeWidth={2} {...kOff} />
      <Circle x={cx} y={cy} radius={r * 0.78} fill="#1e293b" {...kOff} />
      {blades.map((a) => (
        <Line key={a} points={[cx + Math.cos(a) * r * 0.5, cy + Math.sin(a) * r * 0.5, cx + Math.cos(a + 0.2) * r * 0.75, cy + Math.sin(a + 0.2) * r * 0.75]} stroke="#94a3b8" strokeWidth={1.2} {...kOff} />
      ))}
      <Circle name="status-element" x={cx} y={cy} radius={r * 0.32} fill={running ? '#10b981' : '#94a3b8'} {...kOff} />
      <Rect x={w * 0.78} y={h * 0.62} width={w * 0.14} height={h * 0.2} cornerRadius={2} fill="#ca8a04" {...kOff} />
    </Group>
  );
}
