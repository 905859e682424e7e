// A dark tank with a sight gauge; the text shows the level as received, the gauge clamped.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { boundTag } from '../../canvas/runtime/componentInputs';
import { N } from './nodeProps';
import { gaugeFill, receivedLevelText, styleText } from './tankRules';

export function Tank({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, lvl } = inputs;
  const top = h * 0.1;
  const length = h * 0.8;
  const gaugeW = w * 0.8;
  const gaugeX = (w - gaugeW) / 2;
  const fill = gaugeFill(lvl, top, length);
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={5} fill="#334155" stroke="#94a3b8" strokeWidth={2} />
      <Rect {...N} x={gaugeX} y={top} width={gaugeW} height={length} fill="rgba(15,23,42,0.6)" stroke="#64748b" strokeWidth={1} />
      <Rect {...N} name="tank-gauge dynamic-water-gauge" tagId={boundTag(comp, 'lvl')} bodyY={top} bodyHeight={length} x={gaugeX} y={fill.y} width={gaugeW} height={fill.height} fill="#3b82f6" />
      <Text {...N} name="tank-text" text={receivedLevelText(lvl)} width={w} height={h} align="center" verticalAlign="middle" fontSize={16} fontStyle="bold" fill={styleText(comp, 'textColor') ?? '#ffffff'} />
    </Group>
  );
}
