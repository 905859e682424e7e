// An air-handling-unit casing panel (light or dark): the body between 4 % and 96 % of the height
// with a diagonal gradient, metal rails above and below, and edge lines of the style's width.
import { Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { styleOf } from '../foundation/boundValues';
import { N } from '../tanks/nodeProps';
import { casingLook, toNumber } from './hvacRules';

export function Casing2D({ inputs, dark }: { inputs: SymbolInputs; dark?: boolean }) {
  const { w, h } = inputs;
  const look = casingLook(dark === true);
  const edge = toNumber(styleOf(inputs.comp).strokeWidth) ?? look.edgeWidth;
  const top = h * 0.04;
  const bottom = h * 0.96;
  const rail = (y: number, height: number) => (
    <Rect {...N} y={y} width={w} height={height} fillLinearGradientStartPoint={{ x: 0, y }} fillLinearGradientEndPoint={{ x: 0, y: y + height }} fillLinearGradientColorStops={look.rail} />
  );
  return (
    <Group listening={false}>
      <Rect {...N} name="casing-body" y={top} width={w} height={bottom - top} fillLinearGradientStartPoint={{ x: 0, y: top }} fillLinearGradientEndPoint={{ x: w, y: bottom }} fillLinearGradientColorStops={look.body} />
      {rail(0, top)}
      {rail(bottom, h - bottom)}
      {[top, bottom].map((y) => (
        <Line {...N} key={y} name="casing-edge" points={[0, y, w, y]} stroke={look.edge} strokeWidth={edge} opacity={look.edgeOpacity} />
      ))}
    </Group>
  );
}
