// The roof ventilator: dome cowl with fourteen vanes on the blue flashing; vanes turned by 5
// degrees while running (no motion).
import { Circle, Group, Line, Rect, Wedge } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff } from './parts';
import { isRunningFor } from './rotatingRules';

export function SymbolRoofFan({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('RoofFan', inputs.val);
  const r = Math.min(w * 0.4, h * 0.45);
  const cx = w / 2;
  const base = h * 0.78;
  return (
    <Group listening={false}>
      <Rect x={w * 0.05} y={base} width={w * 0.9} height={h * 0.14} fill="#2563eb" {...kOff} />
      <Wedge x={cx} y={base} radius={r} angle={180} rotation={180} fill="#f1f5f9" stroke="#94a3b8" strokeWidth={1.5} {...kOff} />
      <Group x={cx} y={base} rotation={running ? 5 : 0} name="vanes" clipFunc={(ctx) => ctx.arc(0, 0, r - 1, Math.PI, 2 * Math.PI)}>
        {Array.from({ length: 14 }, (_, i) => {
          const x = -r + ((i + 0.5) * 2 * r) / 14;
          return <Line key={i} points={[x, 0, x + r * 0.08, -r * 0.5, x, -r]} tension={0.5} stroke="#cbd5e1" strokeWidth={1.5} {...kOff} />;
        })}
      </Group>
      <Circle name="status-dot" x={w * 0.88} y={h * 0.12} radius={Math.max(3, w * 0.05)} fill={running ? '#10b981' : '#94a3b8'} {...kOff} />
    </Group>
  );
}
