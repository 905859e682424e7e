// A DDC controller: dark body, brand text, a ringed run lamp and three status LEDs.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { controllerRunning, ddcLampRing, kBrandColours, kDdcLeds, runLamp } from './controllerRules';
import { N } from './nodeProps';

export function SymbolDDC({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = controllerRunning(inputs.val);
  const r = Math.max(2, Math.min(w, h) * 0.08);
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={4} fill="#1e293b" stroke="#0f172a" strokeWidth={1.5} />
      <Rect {...N} x={w * 0.08} y={h * 0.08} width={w * 0.84} height={h * 0.3} cornerRadius={2} fill="#0f172a" />
      <Text {...N} name="ddc-brand" text="DDC" x={w * 0.08} y={h * 0.08} width={w * 0.84} height={h * 0.3} align="center" verticalAlign="middle" fontSize={Math.max(6, h * 0.18)} fontStyle="bold" fill={kBrandColours[0]} stroke={kBrandColours[1]} strokeWidth={0.5} />
      <Circle {...N} name="ddc-run" x={w * 0.22} y={h * 0.62} radius={r} fill={runLamp(running)} stroke={ddcLampRing(running)} strokeWidth={2} />
      {kDdcLeds.map((colour, i) => (
        <Circle {...N} key={colour} name="ddc-led" x={w * (0.48 + i * 0.16)} y={h * 0.62} radius={Math.max(1.5, r * 0.6)} fill={colour} />
      ))}
      {[0, 1, 2, 3, 4, 5].map((i) => (
        <Rect {...N} key={i} x={w * (0.1 + i * 0.14)} y={h * 0.82} width={w * 0.1} height={h * 0.1} fill="#475569" />
      ))}
    </Group>
  );
}
