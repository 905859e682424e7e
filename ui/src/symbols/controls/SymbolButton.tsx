// A rounded push button with a soft shadow, a top gloss and its text; pressed, it sinks for a second.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { buttonLook, pressedTransform } from './buttonLooks';
import { N, kControlFont } from './parts';
import { usePressed } from './usePressed';

export function SymbolButton({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = buttonLook(inputs.comp, w, h);
  const [pressed, press] = usePressed();
  const t = pressedTransform(pressed, w, h);
  const r = look.cornerRadius;
  const onPress = inputs.isEditMode ? undefined : press;
  return (
    <Group name={pressed ? 'button pressed' : 'button'} x={t.dx} y={t.dy} scaleX={t.scale} scaleY={t.scale} onMouseDown={onPress} onTouchStart={onPress}>
      <Rect width={w} height={h} cornerRadius={r} fill={look.fill} opacity={look.opacity} shadowColor="#000000" shadowBlur={pressed ? 4 : 10} shadowOffsetY={pressed ? 1 : 3} shadowOpacity={t.shadowOpacity} {...N} />
      <Rect width={w} height={h * 0.45} cornerRadius={[r, r, 0, 0]} fill="rgba(255,255,255,0.18)" listening={false} {...N} />
      <Rect width={w} height={h} cornerRadius={r} stroke={look.stroke} strokeWidth={look.strokeWidth} listening={false} {...N} />
      <Text text={look.text} width={w} height={h} align="center" verticalAlign="middle" wrap="none" fontSize={look.fontSize} fontStyle="600" fontFamily={kControlFont} fill={look.textColor} listening={false} {...N} />
    </Group>
  );
}
