// A control cabinet: two doors, a status lamp, the caption below.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { captionSize, controllerRunning, panelLamp } from './controllerRules';
import { N } from './nodeProps';

export function SymbolControlPanel({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = controllerRunning(inputs.val);
  const style = (inputs.comp as { style?: Record<string, unknown> | null }).style;
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={2} fill="#94a3b8" stroke="#334155" strokeWidth={1.5} />
      <Rect {...N} x={w * 0.06} y={h * 0.06} width={w * 0.42} height={h * 0.88} fill="#cbd5e1" stroke="#475569" strokeWidth={1} />
      <Rect {...N} x={w * 0.52} y={h * 0.06} width={w * 0.42} height={h * 0.88} fill="#cbd5e1" stroke="#475569" strokeWidth={1} />
      <Rect {...N} x={w * 0.42} y={h * 0.46} width={w * 0.03} height={h * 0.1} fill="#334155" />
      <Rect {...N} x={w * 0.55} y={h * 0.46} width={w * 0.03} height={h * 0.1} fill="#334155" />
      <Circle {...N} name="panel-lamp" x={w * 0.27} y={h * 0.2} radius={Math.max(2, Math.min(w, h) * 0.08)} fill={panelLamp(running)} stroke="#334155" strokeWidth={1} />
      <Rect {...N} x={w * 0.6} y={h * 0.14} width={w * 0.26} height={h * 0.16} fill="#f8fafc" stroke="#475569" strokeWidth={0.5} />
      {inputs.effectiveLabel !== undefined && (
        <Text {...N} name="controller-caption" text={inputs.effectiveLabel} x={-w} y={h + 4} width={w * 3} align="center" fontSize={captionSize(style)} fill="#334155" wrap="none" />
      )}
    </Group>
  );
}
