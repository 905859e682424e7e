// A static building picture stretched to its box, with its caption 4 units below.
import { Group, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kBuildingPictures } from './buildingPictures';
import { N } from './nodeProps';

function fontSize(style: Record<string, unknown> | null | undefined, w: number): number {
  const size = Number(style?.labelFontSize);
  return Number.isFinite(size) && size > 0 ? size : Math.max(10, 0.1 * w);
}

export function BuildingIcon({ inputs, type }: { inputs: SymbolInputs; type: string }) {
  const { w, h } = inputs;
  const picture = kBuildingPictures[type];
  const style = (inputs.comp as { style?: Record<string, unknown> | null }).style;
  return (
    <Group listening={false}>
      <Group name="building-picture" scaleX={w / 100} scaleY={h / 100}>
        {picture?.()}
      </Group>
      {inputs.effectiveLabel !== undefined && (
        <Text {...N} name="building-caption" text={inputs.effectiveLabel} x={-w} y={h + 4} width={w * 3} align="center" fontSize={fontSize(style, w)} fill="#94a3b8" wrap="none" />
      )}
    </Group>
  );
}
