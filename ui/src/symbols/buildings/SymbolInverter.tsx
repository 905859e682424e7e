// A drive: its display reads the run frequency while running, a run LED, the caption below.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { captionSize, controllerRunning, inverterDisplay } from './controllerRules';
import { N } from './nodeProps';

export function SymbolInverter({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = controllerRunning(inputs.val);
  const display = inverterDisplay(running);
  const style = (inputs.comp as { style?: Record<string, unknown> | null }).style;
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={4} fill="#cbd5e1" stroke="#475569" strokeWidth={1.5} />
      <Rect {...N} x={w * 0.12} y={h * 0.1} width={w * 0.76} height={h * 0.28} cornerRadius={2} fill="#0f172a" />
      <Text {...N} name="inverter-display" text={display.text} x={w * 0.12} y={h * 0.1} width={w * 0.76} height={h * 0.28} align="right" verticalAlign="middle" padding={2} fontFamily="monospace" fontSize={Math.max(6, h * 0.18)} fontStyle="bold" fill={display.colour} wrap="none" />
      <Circle {...N} name="inverter-led" x={w * 0.2} y={h * 0.5} radius={Math.max(1.5, h * 0.05)} fill={running ? '#22c55e' : '#475569'} />
      {[0, 1, 2].map((i) => (
        <Rect {...N} key={i} x={w * (0.36 + i * 0.18)} y={h * 0.46} width={w * 0.12} height={h * 0.08} cornerRadius={1} fill="#64748b" />
      ))}
      {[0, 1, 2, 3, 4].map((i) => (
        <Rect {...N} key={`v${i}`} x={w * 0.15} y={h * (0.64 + i * 0.06)} width={w * 0.7} height={h * 0.025} fill="#94a3b8" />
      ))}
      {inputs.effectiveLabel !== undefined && (
        <Text {...N} name="controller-caption" text={inputs.effectiveLabel} x={-w} y={h + 4} width={w * 3} align="center" fontSize={captionSize(style)} fill="#334155" wrap="none" />
      )}
    </Group>
  );
}
