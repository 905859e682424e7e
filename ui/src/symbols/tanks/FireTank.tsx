// A light sectional tank of five panels on a plinth, a ladder at its left, a slim sight gauge.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { boundTag } from '../../canvas/runtime/componentInputs';
import { N } from './nodeProps';
import { gaugeFill, receivedLevelText } from './tankRules';

const kPlinth = 10;
const kLadderRise = 10;

export function FireTank({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, lvl } = inputs;
  const left = 16;
  const top = kLadderRise;
  const bodyW = Math.max(1, w - left);
  const bodyH = Math.max(1, h - kPlinth - top);
  const panel = bodyW / 5;
  const gaugeTop = top + 6;
  const gaugeLength = Math.max(0, bodyH - 12);
  const gaugeX = w - 12;
  const fill = gaugeFill(lvl, gaugeTop, gaugeLength);
  const rungs = Math.max(2, Math.floor((h - kPlinth) / 10));
  return (
    <Group listening={false}>
      <Rect {...N} x={left - 4} y={h - kPlinth} width={bodyW + 4} height={kPlinth} fill="#64748b" />
      <Rect {...N} x={left} y={top} width={bodyW} height={bodyH} fill="#f8fafc" stroke="#cbd5e1" strokeWidth={2} />
      {[0, 1, 2, 3, 4].map((i) => (
        <Line {...N} key={`d${i}`} points={[left + i * panel, top, left + (i + 1) * panel, top + bodyH]} stroke="#e2e8f0" strokeWidth={1} />
      ))}
      {[1, 2, 3, 4].map((i) => (
        <Line {...N} key={`s${i}`} points={[left + i * panel, top, left + i * panel, top + bodyH]} stroke="#cbd5e1" strokeWidth={2} dash={[1, 5]} lineCap="round" />
      ))}
      <Line {...N} points={[3, 0, 3, h - kPlinth]} stroke="#94a3b8" strokeWidth={2} />
      <Line {...N} points={[11, 0, 11, h - kPlinth]} stroke="#94a3b8" strokeWidth={2} />
      {Array.from({ length: rungs }, (_, i) => (
        <Line {...N} key={`l${i}`} points={[3, 5 + i * 10, 11, 5 + i * 10]} stroke="#94a3b8" strokeWidth={1.5} />
      ))}
      <Rect {...N} x={gaugeX} y={gaugeTop} width={6} height={gaugeLength} fill="#e2e8f0" stroke="#94a3b8" strokeWidth={1} />
      <Rect {...N} name="tank-gauge dynamic-water-gauge" tagId={boundTag(comp, 'lvl')} bodyY={gaugeTop} bodyHeight={gaugeLength} x={gaugeX} y={fill.y} width={6} height={fill.height} fill="#3b82f6" />
      <Text {...N} name="tank-text" text={receivedLevelText(lvl)} x={left} y={top} width={bodyW} height={bodyH} align="center" verticalAlign="middle" fontSize={14} fontStyle="bold" fill="#3b82f6" />
    </Group>
  );
}
