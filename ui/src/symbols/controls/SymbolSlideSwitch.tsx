// A pill track with a knob at the top (on, green) or the bottom (off, red).
import { Circle, Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './parts';
import { isOn, slideKnob } from './switchLooks';

export function SymbolSlideSwitch({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const on = isOn(inputs.val);
  const vertical = h >= w;
  const thick = Math.min(w, h);
  const r = thick * 0.34;
  const along = vertical ? h : w;
  const at = on ? thick / 2 : along - thick / 2;
  return (
    <Group listening={false}>
      <Rect width={w} height={h} cornerRadius={thick / 2} fill="#334155" stroke="#1e293b" strokeWidth={1} {...N} />
      <Circle name="slide-knob" x={vertical ? w / 2 : along - at} y={vertical ? at : h / 2} radius={r} fill={slideKnob(on)} stroke="#0f172a" strokeWidth={1} {...N} />
    </Group>
  );
}
