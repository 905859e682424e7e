// A two-shell absorption chiller: its pump wheel turns 10° a tick and three flow lines move by
// one a tick (modulo 20) while running; stopped, the wheel stands at 0° and the lines at 0.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Circle, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { MachineCaption } from './MachineCaption';
import { N } from './nodeProps';
import { kPumpWheelStep, machineRunning, nextDash, overrideColour, runLamp, styleText } from './tankRules';
import { useWheel } from './useWheel';

export function AbsorptionChiller({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const running = machineRunning(inputs.val);
  const flows = useRef<Array<Konva.Line | null>>([]);
  const wheel = useWheel(running, kPumpWheelStep, () => {
    for (const line of flows.current) line?.dashOffset(nextDash(line.dashOffset()));
  });
  useEffect(() => {
    if (!running) for (const line of flows.current) line?.dashOffset(0);
  }, [running]);
  const body = overrideColour(comp) ?? '#e2e8f0';
  const shellH = h * 0.3;
  const r = Math.min(w, h) * 0.1;
  const flowYs = [h * 0.12 + shellH * 0.5, h * 0.5, h * 0.5 + shellH * 0.5];
  return (
    <Group listening={false}>
      <Rect {...N} x={w * 0.05} y={h * 0.12} width={w * 0.9} height={shellH} cornerRadius={shellH / 2} fill={body} stroke="#94a3b8" strokeWidth={1.5} />
      <Rect {...N} x={w * 0.05} y={h * 0.5} width={w * 0.9} height={shellH} cornerRadius={shellH / 2} fill={body} stroke="#94a3b8" strokeWidth={1.5} />
      {flowYs.map((y, i) => (
        <Line
          {...N}
          key={i}
          ref={(node) => {
            flows.current[i] = node;
          }}
          name="flow-line"
          points={[w * 0.15, y, w * 0.85, y]}
          stroke={['#3b82f6', '#f97316', '#22c55e'][i]}
          strokeWidth={1.5}
          dash={[6, 4]}
          dashOffset={0}
        />
      ))}
      <Circle {...N} x={w * 0.5} y={h * 0.9} radius={r * 1.2} fill="#475569" />
      <Group ref={wheel} name="pump-wheel" x={w * 0.5} y={h * 0.9}>
        {[0, 90].map((a) => (
          <Line {...N} key={a} points={[-r, 0, r, 0]} rotation={a} stroke="#f8fafc" strokeWidth={1.5} />
        ))}
      </Group>
      <Circle {...N} name="run-lamp" x={w * 0.88} y={h * 0.06} radius={Math.max(3, Math.min(w, h) * 0.05)} fill={runLamp(running)} />
      <MachineCaption text={inputs.effectiveLabel} y={h - 6} w={w} colour={styleText(comp, 'textColor') ?? getThemeColors(inputs.theme).textPrimary} />
    </Group>
  );
}
