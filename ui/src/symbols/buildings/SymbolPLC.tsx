// A PLC rack: light body, seven module slots with their LEDs, the brand plate and the run lamp.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { controllerRunning, kBrandColours, kPlcModules, plcModuleLed, runLamp } from './controllerRules';
import { N } from './nodeProps';

export function SymbolPLC({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = controllerRunning(inputs.val);
  const slotsX = w * 0.06;
  const slotW = (w * 0.88) / kPlcModules;
  const top = h * 0.28;
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={3} fill="#e2e8f0" stroke="#64748b" strokeWidth={1.5} />
      <Rect {...N} x={w * 0.06} y={h * 0.06} width={w * 0.4} height={h * 0.16} cornerRadius={2} fill={kBrandColours[1]} />
      <Text {...N} name="plc-brand" text="PLC" x={w * 0.06} y={h * 0.06} width={w * 0.4} height={h * 0.16} align="center" verticalAlign="middle" fontSize={Math.max(6, h * 0.12)} fontStyle="bold" fill="#ffffff" />
      <Rect {...N} x={w * 0.06} y={h * 0.23} width={w * 0.4} height={Math.max(1, h * 0.02)} fill={kBrandColours[0]} />
      <Circle {...N} name="plc-run" x={w * 0.84} y={h * 0.14} radius={Math.max(2, h * 0.06)} fill={runLamp(running)} stroke="#334155" strokeWidth={1} />
      {Array.from({ length: kPlcModules }, (_, i) => (
        <Group key={i} x={slotsX + i * slotW} y={top}>
          <Rect {...N} width={slotW * 0.86} height={h * 0.64} fill={i === 0 ? '#94a3b8' : '#cbd5e1'} stroke="#64748b" strokeWidth={0.5} />
          <Circle {...N} name="plc-led" x={slotW * 0.43} y={h * 0.08} radius={Math.max(1, slotW * 0.14)} fill={plcModuleLed(i)} />
          <Rect {...N} x={slotW * 0.2} y={h * 0.2} width={slotW * 0.46} height={h * 0.36} fill="#64748b" />
        </Group>
      ))}
    </Group>
  );
}
