// A sewage package unit; in alarm while monitored, its lamp and outline take turns every 500 ms.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { boundTag } from '../../canvas/runtime/componentInputs';
import { requestLayerRedraw } from '../foundation/animationTick';
import { getThemeColors } from '../foundation/themeColors';
import { useAnimationTick } from '../foundation/useAnimationTick';
import { N } from './nodeProps';
import { overrideColour, sewageAlarm, sewageLook, styleNumber } from './tankRules';

export function SewagePackage({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, isEditMode } = inputs;
  const alarmTag = boundTag(comp, 'alarm');
  const alarm = !isEditMode && alarmTag !== undefined && sewageAlarm(inputs.getVal(String(comp.type ?? ''), alarmTag));
  const lamp = useRef<Konva.Circle>(null);
  const outline = useRef<Konva.Rect>(null);
  const paint = (now: number) => {
    const look = sewageLook(alarm, isEditMode, now);
    lamp.current?.fill(look.lamp);
    outline.current?.stroke(look.outline);
  };
  useAnimationTick(alarm, () => {
    paint(Date.now());
    requestLayerRedraw(lamp.current?.getLayer());
  });
  useEffect(() => paint(Date.now()));
  const body = overrideColour(comp) ?? '#334155';
  const label = inputs.effectiveLabel;
  const font = styleNumber(comp, 'labelFontSize') ?? 14;
  const steady = sewageLook(false, isEditMode, 0);
  const bodyH = h - (label !== undefined ? font + 8 : 0);
  return (
    <Group listening={false}>
      <Rect {...N} ref={outline} name="sewage-outline" width={w} height={bodyH} cornerRadius={8} fill={body} stroke={steady.outline} strokeWidth={3} />
      <Rect {...N} x={w * 0.1} y={bodyH * 0.3} width={w * 0.8} height={bodyH * 0.55} cornerRadius={4} fill="rgba(15,23,42,0.45)" />
      {[0, 1, 2].map((i) => (
        <Rect {...N} key={i} x={w * 0.12 + (i * w * 0.78) / 3} y={bodyH * 0.32} width={(w * 0.74) / 3} height={bodyH * 0.51} fill={['#78350f', '#065f46', '#1e40af'][i]} opacity={0.7} />
      ))}
      <Rect {...N} x={w * 0.1} y={bodyH * 0.08} width={w * 0.45} height={bodyH * 0.14} cornerRadius={3} fill="#1e293b" />
      <Circle {...N} ref={lamp} name="sewage-lamp" x={w * 0.8} y={bodyH * 0.15} radius={Math.max(5, Math.min(w, bodyH) * 0.05)} fill={steady.lamp} stroke="#0f172a" strokeWidth={1} />
      {label !== undefined && <Text {...N} name="sewage-label" text={label} y={bodyH + 4} width={w} align="center" fontSize={font} fontStyle="bold" fill={getThemeColors(inputs.theme).textPrimary} />}
    </Group>
  );
}
