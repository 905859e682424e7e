// A panel switch: green with "ON", or pale with "OFF".
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N, kControlFont } from './parts';
import { isOn, switchPanelLook } from './switchLooks';

export function SymbolSwitch({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = switchPanelLook(isOn(inputs.val));
  return (
    <Group listening={false}>
      <Rect width={w} height={h} cornerRadius={Math.min(8, Math.min(w, h) * 0.15)} fill={look.fill} stroke={look.edge} strokeWidth={2} {...N} />
      <Text
        name="switch-text"
        text={look.text}
        width={w}
        height={h}
        align="center"
        verticalAlign="middle"
        fontSize={Math.max(10, Math.min(h * 0.3, w * 0.25))}
        fontStyle="bold"
        fontFamily={kControlFont}
        fill={look.text === 'ON' ? '#ffffff' : '#475569'}
        {...N}
      />
    </Group>
  );
}
