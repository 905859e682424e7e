// A turbo chiller whose compressor wheel turns 8° a tick while running.
import { Circle, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { MachineCaption } from './MachineCaption';
import { N } from './nodeProps';
import { kChillerStep, machineRunning, overrideColour, runLamp, styleText } from './tankRules';
import { useWheel } from './useWheel';

export function Chiller({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const running = machineRunning(inputs.val);
  const wheel = useWheel(running, kChillerStep);
  const body = overrideColour(comp) ?? '#2563eb';
  const r = Math.min(w, h) * 0.2;
  return (
    <Group listening={false}>
      <Rect {...N} y={h * 0.15} width={w} height={h * 0.85 - 6} cornerRadius={4} fill={body} stroke="#1e3a8a" strokeWidth={1} />
      <Rect {...N} x={w * 0.06} y={h * 0.55} width={w * 0.5} height={h * 0.22} cornerRadius={h * 0.1} fill="#cbd5e1" opacity={0.85} />
      <Circle {...N} x={w * 0.7} y={h * 0.42} radius={r * 1.15} fill="#1e293b" />
      <Group ref={wheel} name="chiller-wheel" x={w * 0.7} y={h * 0.42}>
        {[0, 60, 120].map((a) => (
          <Line {...N} key={a} points={[-r, 0, r, 0]} rotation={a} stroke="#e2e8f0" strokeWidth={2} />
        ))}
        <Circle {...N} radius={r * 0.25} fill="#94a3b8" />
      </Group>
      <Circle {...N} name="run-lamp" x={w * 0.12} y={h * 0.27} radius={Math.max(3, Math.min(w, h) * 0.06)} fill={runLamp(running)} />
      <MachineCaption text={inputs.effectiveLabel} y={h - 6} w={w} colour={styleText(comp, 'textColor') ?? getThemeColors(inputs.theme).textPrimary} />
    </Group>
  );
}
