// A free path from its SVG path data.
import { Path } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { pathPaint } from './shapeRules';

export function ShapePath({ inputs }: { inputs: SymbolInputs }) {
  const paint = pathPaint(inputs.comp);
  const data = typeof inputs.comp.data === 'string' ? inputs.comp.data : '';
  return <Path data={data} fill={paint.fill ?? 'transparent'} stroke={paint.stroke} strokeWidth={paint.strokeWidth} name="shape-path" />;
}
