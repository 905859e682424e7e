// A round selector whose handle turns to +45° (on) or -45° (off).
import { Circle, Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './parts';
import { isOn, selectorAngle } from './switchLooks';

export function SymbolSelectorSwitch({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const on = isOn(inputs.val);
  const r = Math.min(w, h) / 2;
  const mark = (angle: number, lit: boolean) => {
    const a = ((angle - 90) * Math.PI) / 180;
    return <Circle x={w / 2 + Math.cos(a) * r * 0.86} y={h / 2 + Math.sin(a) * r * 0.86} radius={Math.max(1.5, r * 0.07)} fill={lit ? '#10b981' : '#64748b'} {...N} />;
  };
  return (
    <Group listening={false}>
      <Circle x={w / 2} y={h / 2} radius={r} fill="#1e293b" stroke="#94a3b8" strokeWidth={1.5} {...N} />
      {mark(-45, !on)}
      {mark(45, on)}
      <Circle x={w / 2} y={h / 2} radius={r * 0.66} fill="#475569" stroke="#0f172a" strokeWidth={1} {...N} />
      <Group name="selector-handle" x={w / 2} y={h / 2} rotation={selectorAngle(on)}>
        <Rect x={-r * 0.14} y={-r * 0.62} width={r * 0.28} height={r * 1.24} cornerRadius={r * 0.1} fill="#e2e8f0" stroke="#0f172a" strokeWidth={1} {...N} />
        <Rect x={-r * 0.04} y={-r * 0.56} width={r * 0.08} height={r * 0.3} fill={on ? '#10b981' : '#ef4444'} {...N} />
      </Group>
    </Group>
  );
}
