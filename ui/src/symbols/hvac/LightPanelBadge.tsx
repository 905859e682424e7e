// A rounded olive panel with its caption in the top left.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { str } from '../foundation/boundValues';
import { N } from '../tanks/nodeProps';
import { kPanelFont } from './hvacFonts';

export function LightPanelBadge({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const caption = inputs.effectiveLabel ?? str(inputs.comp.text) ?? str(inputs.comp.label) ?? '';
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={12} fillLinearGradientStartPoint={{ x: 0, y: 0 }} fillLinearGradientEndPoint={{ x: 0, y: h }} fillLinearGradientColorStops={[0, '#E2E4BC', 1, '#D5D7A9']} stroke="#A8AA85" strokeWidth={2} />
      <Rect {...N} x={3} y={3} width={Math.max(0, w - 6)} height={Math.max(0, h - 6)} cornerRadius={10} stroke="#ffffff" strokeWidth={1} opacity={0.3} />
      <Text {...N} name="badge-caption" text={caption} x={16} y={16} width={Math.max(0, w - 32)} fontSize={14} fontStyle="bold" fontFamily={kPanelFont} fill="#111827" wrap="none" ellipsis />
    </Group>
  );
}
