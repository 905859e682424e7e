// A cooling tower whose fan turns 10° a tick while running.
import { Circle, Ellipse, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { MachineCaption } from './MachineCaption';
import { N } from './nodeProps';
import { kTowerFanStep, machineRunning, overrideColour, runLamp } from './tankRules';
import { useWheel } from './useWheel';

export function CoolingTower({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const running = machineRunning(inputs.val);
  const fan = useWheel(running, kTowerFanStep);
  const body = overrideColour(comp) ?? '#3b82f6';
  const r = w * 0.3;
  const base = h - 6;
  return (
    <Group listening={false}>
      <Line {...N} points={[w * 0.15, h * 0.2, w * 0.85, h * 0.2, w, base, 0, base]} closed fill={body} stroke="#1e3a8a" strokeWidth={1} />
      {[0.45, 0.6, 0.75, 0.9].map((f) => (
        <Line {...N} key={f} points={[w * (0.15 - 0.15 * f), h * 0.2 + (base - h * 0.2) * f, w * (0.85 + 0.15 * f), h * 0.2 + (base - h * 0.2) * f]} stroke="rgba(255,255,255,0.35)" strokeWidth={1} />
      ))}
      <Ellipse {...N} x={w / 2} y={h * 0.2} radiusX={w * 0.36} radiusY={h * 0.08} fill="#1e293b" />
      <Group x={w / 2} y={h * 0.2} scaleY={0.3}>
        <Group ref={fan} name="tower-fan">
          {[0, 90].map((a) => (
            <Rect {...N} key={a} offsetX={r} offsetY={r * 0.1} width={r * 2} height={r * 0.2} rotation={a} fill="#cbd5e1" />
          ))}
          <Circle {...N} radius={r * 0.15} fill="#94a3b8" />
        </Group>
      </Group>
      <Circle {...N} name="run-lamp" x={w * 0.5} y={h * 0.6} radius={Math.max(3, w * 0.05)} fill={runLamp(running)} />
      <MachineCaption text={inputs.effectiveLabel} y={base} w={w} colour={getThemeColors(inputs.theme).textPrimary} />
    </Group>
  );
}
