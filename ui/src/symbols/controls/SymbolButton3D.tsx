// The push button raised on a darker base; pressed, its face sinks onto the base for a second.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { buttonLook } from './buttonLooks';
import { N, kControlFont } from './parts';
import { usePressed } from './usePressed';

export function SymbolButton3D({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = buttonLook(inputs.comp, w, h);
  const [pressed, press] = usePressed();
  const depth = Math.max(3, h * 0.1);
  const sink = pressed ? depth * 0.8 : 0;
  const faceH = h - depth;
  const r = look.cornerRadius;
  const onPress = inputs.isEditMode ? undefined : press;
  return (
    <Group name={pressed ? 'button pressed' : 'button'} onMouseDown={onPress} onTouchStart={onPress}>
      <Rect y={depth} width={w} height={faceH} cornerRadius={r} fill="#000000" opacity={0.25} shadowColor="#000000" shadowBlur={pressed ? 2 : 8} shadowOpacity={pressed ? 0.15 : 0.35} {...N} />
      <Rect y={depth * 0.5} width={w} height={faceH + depth * 0.5} cornerRadius={r} fill={look.fill} opacity={look.opacity} {...N} />
      <Rect y={depth * 0.5} width={w} height={faceH + depth * 0.5} cornerRadius={r} fill="rgba(0,0,0,0.3)" listening={false} {...N} />
      <Group y={sink} listening={false}>
        <Rect
          width={w}
          height={faceH}
          cornerRadius={r}
          fill={look.fill}
          opacity={look.opacity}
          stroke={look.stroke}
          strokeWidth={look.strokeWidth}
          {...N}
        />
        <Rect width={w} height={faceH * 0.45} cornerRadius={[r, r, 0, 0]} fill="rgba(255,255,255,0.18)" {...N} />
        <Text text={look.text} width={w} height={faceH} align="center" verticalAlign="middle" wrap="none" fontSize={look.fontSize} fontStyle="600" fontFamily={kControlFont} fill={look.textColor} {...N} />
      </Group>
    </Group>
  );
}
