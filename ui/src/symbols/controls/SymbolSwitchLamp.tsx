// A light panel with a round lamp, a toggle lever below it (raised when on) and the caption under the panel.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { styleOf } from '../foundation/boundValues';
import { N, kControlFont } from './parts';
import { isOn, switchLampLook } from './switchLooks';

export function SymbolSwitchLamp({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = switchLampLook(isOn(inputs.val), w);
  const size = Number(styleOf(inputs.comp).labelFontSize);
  const font = Number.isFinite(size) && size > 0 ? size : 12;
  const lampY = Math.min(h * 0.32, look.radius + 6);
  const leverBase = h * 0.82;
  const leverLength = h * 0.22;
  const caption = inputs.effectiveLabel;
  return (
    <Group listening={false}>
      <Rect width={w} height={h} cornerRadius={4} fill="#e2e8f0" stroke="#cbd5e1" strokeWidth={1} {...N} />
      <Circle name="switch-lamp" x={w / 2} y={lampY} radius={look.radius} fill={look.lamp} stroke={look.outline} strokeWidth={2} {...N} />
      <Rect x={w * 0.3} y={leverBase} width={w * 0.4} height={h * 0.1} cornerRadius={2} fill="#94a3b8" {...N} />
      <Rect name="switch-lever" x={w / 2 - 3} y={leverBase - leverLength * 0.5 - look.leverRaise} width={6} height={leverLength} cornerRadius={3} fill="#475569" {...N} />
      {caption !== undefined && <Text text={caption} y={h + 5} width={w} align="center" fontSize={font} fontFamily={kControlFont} fill="#94a3b8" {...N} />}
    </Group>
  );
}
