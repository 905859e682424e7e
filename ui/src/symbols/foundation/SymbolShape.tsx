// A generic shape: a circle of half the shorter side, or a rectangle.
import { Circle, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { genericShape } from './shapeRules';

export function SymbolShape({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const s = genericShape(inputs.comp);
  const common = { fill: s.fill, stroke: s.stroke, strokeWidth: s.strokeWidth, opacity: s.opacity, shadowColor: s.shadowColor, shadowEnabled: s.shadowColor !== undefined, shadowBlur: s.shadowColor ? 8 : 0, name: 'symbol-shape' };
  if (s.circle) return <Circle x={w / 2} y={h / 2} radius={Math.min(w, h) / 2} {...common} />;
  return <Rect width={w} height={h} cornerRadius={s.cornerRadius} {...common} />;
}
