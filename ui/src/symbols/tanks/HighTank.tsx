// A sectional panel tank on four pads, with a sight gauge near its right edge.
import { Circle, Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { boundTag } from '../../canvas/runtime/componentInputs';
import { N } from './nodeProps';
import { gaugeFill, receivedLevelText } from './tankRules';

const kPad = 15;

export function HighTank({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, lvl, effectiveLabel } = inputs;
  const bodyH = Math.max(1, h - kPad);
  const gaugeTop = 10;
  const gaugeLength = Math.max(0, bodyH - 20);
  const gaugeX = w - 18;
  const fill = gaugeFill(lvl, gaugeTop, gaugeLength);
  const cols = [1, 2, 3].map((i) => (w * i) / 4);
  const rows = [1, 2].map((i) => (bodyH * i) / 3);
  const padW = w * 0.12;
  return (
    <Group listening={false}>
      {[0.04, 0.3, 0.58, 0.84].map((f) => (
        <Rect {...N} key={f} x={w * f} y={bodyH} width={padW} height={kPad} fill="#94a3b8" />
      ))}
      <Rect {...N} width={w} height={bodyH} fill="#0ea5e9" stroke="#0284c7" strokeWidth={2} />
      {cols.map((x) => (
        <Line {...N} key={`c${x}`} points={[x, 0, x, bodyH]} stroke="#0284c7" strokeWidth={2} />
      ))}
      {rows.map((y) => (
        <Line {...N} key={`r${y}`} points={[0, y, w, y]} stroke="#0284c7" strokeWidth={2} />
      ))}
      {[0.3, 0.7].map((f) => (
        <Rect {...N} key={`b${f}`} x={0} y={bodyH * f - 2} width={w} height={4} fill="#0369a1" opacity={0.6} />
      ))}
      {cols.flatMap((x) => rows.map((y) => <Circle {...N} key={`${x}-${y}`} x={x} y={y} radius={2} fill="#e0f2fe" />))}
      <Rect {...N} x={gaugeX} y={gaugeTop} width={10} height={gaugeLength} fill="rgba(15,23,42,0.5)" stroke="#e0f2fe" strokeWidth={1} />
      <Rect {...N} name="tank-gauge dynamic-water-gauge" tagId={boundTag(comp, 'lvl')} bodyY={gaugeTop} bodyHeight={gaugeLength} x={gaugeX} y={fill.y} width={10} height={fill.height} fill="#3b82f6" />
      {effectiveLabel !== undefined && (
        <Text {...N} name="tank-caption" text={effectiveLabel} y={bodyH / 2 - 20} width={w} align="center" fontSize={14} fontStyle="bold" fill="#ffffff" />
      )}
      <Text {...N} name="tank-text" text={receivedLevelText(lvl)} y={bodyH / 2 - (effectiveLabel !== undefined ? 0 : 8)} width={w} align="center" fontSize={16} fontStyle="bold" fill="#fbbf24" />
    </Group>
  );
}
