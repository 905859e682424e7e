// An isometric block over an elliptical ground shadow: faces in the override colour or the
// variant's, the shadow always in the variant's shadow colour.
import { Ellipse, Group, Line } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { blockColours } from './blockRules';
import { N } from './nodeProps';

export function Building3D({ inputs, type }: { inputs: SymbolInputs; type: string }) {
  const { w, h } = inputs;
  const { face, shadow } = blockColours(type, inputs.comp as { color?: unknown; style?: Record<string, unknown> | null });
  const cx = w / 2;
  const dy = Math.min(w * 0.25, h * 0.2);
  const bottom = h * 0.9;
  const top = [cx, 0, w, dy, cx, 2 * dy, 0, dy];
  const left = [0, dy, cx, 2 * dy, cx, bottom, 0, bottom - dy];
  const right = [cx, 2 * dy, w, dy, w, bottom - dy, cx, bottom];
  const edge = { stroke: '#ffffff', strokeWidth: 1, opacity: 0.8, closed: true } as const;
  return (
    <Group listening={false}>
      <Ellipse {...N} name="block-shadow" x={cx} y={bottom - dy / 2} radiusX={w * 0.55} radiusY={Math.max(2, h * 0.08)} fill={shadow} opacity={0.45} />
      <Line {...N} name="block-left" points={left} closed fill={face} opacity={0.9} />
      <Line {...N} name="block-left-shade" points={left} closed fill={shadow} opacity={0.3} />
      <Line {...N} name="block-right" points={right} closed fill={face} opacity={0.5} />
      <Line {...N} name="block-top" points={top} closed fill={face} opacity={0.7} />
      <Line {...N} points={top} {...edge} />
      <Line {...N} points={left} {...edge} />
      <Line {...N} points={right} {...edge} />
    </Group>
  );
}
