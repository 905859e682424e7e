// A pill track with its knob at the right (on) or left (off) and the state's text beside it.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N, kControlFont } from './parts';
import { isOn, toggleLook } from './switchLooks';

export function SymbolToggleSwitch({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = toggleLook(isOn(inputs.val), h);
  const r = h * 0.4;
  const knobX = look.knobAtRight ? w - h / 2 : h / 2;
  return (
    <Group listening={false}>
      <Rect width={w} height={h} cornerRadius={h / 2} fill={look.track} {...N} />
      <Circle x={knobX} y={h / 2} radius={r} fill={look.knob} stroke="rgba(255,255,255,0.25)" strokeWidth={1} {...N} />
      <Text
        name="switch-text"
        text={look.text}
        x={look.knobAtRight ? 0 : h}
        width={w - h}
        height={h}
        align="center"
        verticalAlign="middle"
        fontSize={look.fontSize}
        fontStyle="bold"
        fontFamily={kControlFont}
        fill="#ffffff"
        {...N}
      />
    </Group>
  );
}
