// A two-part boiler with its control box, flue and dial; running only at exactly 1 (lamp red,
// flame in the burner window); a temperature badge when there is a temperature.
import { Circle, Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './nodeProps';
import { boilerRunning, temperatureText } from './tankRules';

export function Boiler({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = boilerRunning(inputs.val);
  const temp = temperatureText(inputs.temp);
  const top = h * 0.16;
  const baseH = h * 0.08;
  const shellH = h - top - baseH;
  const shellW = w * 0.36;
  const bandW = w * 0.16;
  const bandX = shellW + 2;
  const rightX = bandX + bandW + 2;
  const rightW = Math.max(1, w - rightX);
  return (
    <Group listening={false}>
      <Rect {...N} x={w * 0.12} y={top * 0.2} width={w * 0.1} height={top * 0.8} fill="#475569" />
      <Circle {...N} x={w * 0.75} y={top * 0.55} radius={Math.min(top * 0.4, w * 0.1)} fill="#f8fafc" stroke="#334155" strokeWidth={2} />
      <Line {...N} points={[w * 0.75, top * 0.55, w * 0.75 + Math.min(top * 0.3, w * 0.07), top * 0.35]} stroke="#ef4444" strokeWidth={1.5} />
      <Rect {...N} x={0} y={top} width={shellW} height={shellH} cornerRadius={6} fill="#cbd5e1" stroke="#64748b" strokeWidth={1} />
      <Rect {...N} x={rightX} y={top} width={rightW} height={shellH} cornerRadius={6} fill="#cbd5e1" stroke="#64748b" strokeWidth={1} />
      <Rect {...N} x={bandX} y={top} width={bandW} height={shellH} fill="#1e3a8a" />
      <Text {...N} name="boiler-band" text="BOOSTER" x={bandX + bandW / 2 + 7} y={top + shellH / 2} offsetX={shellH * 0.4} width={shellH * 0.8} rotation={90} align="center" fontSize={14} fontStyle="bold" fill="#ffffff" wrap="none" />
      <Rect {...N} x={rightX + rightW * 0.15} y={top + shellH * 0.08} width={rightW * 0.7} height={shellH * 0.22} cornerRadius={3} fill="#334155" />
      <Rect {...N} x={rightX + rightW * 0.22} y={top + shellH * 0.11} width={rightW * 0.4} height={shellH * 0.1} fill="#1d4ed8" />
      <Circle {...N} name="boiler-lamp" x={rightX + rightW * 0.75} y={top + shellH * 0.16} radius={4} fill={running ? '#ef4444' : '#475569'} />
      <Rect {...N} x={shellW * 0.2} y={top + shellH * 0.62} width={shellW * 0.6} height={shellH * 0.2} cornerRadius={4} fill="#0f172a" />
      {running && <Circle {...N} name="boiler-flame" x={shellW * 0.5} y={top + shellH * 0.72} radius={8} fill="#f97316" opacity={0.8} />}
      <Rect {...N} y={h - baseH} width={w} height={baseH} fill="#1e293b" />
      {temp !== undefined && (
        <Group name="boiler-temp" x={rightX + rightW * 0.1} y={top + shellH * 0.45}>
          <Rect {...N} width={rightW * 0.8} height={22} cornerRadius={4} fill="rgba(15,23,42,0.85)" />
          <Text {...N} name="boiler-temp-text" text={temp} width={rightW * 0.8} height={22} align="center" verticalAlign="middle" fontSize={14} fontStyle="bold" fill="#fbbf24" wrap="none" />
        </Group>
      )}
    </Group>
  );
}
