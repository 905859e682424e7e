// The horizontal multistage pump: motor, coupling guard and stage casing on a base; while running
// stripes slide along the casing and a white shimmer pulses over it.
import type Konva from 'konva';
import { useRef } from 'react';
import { Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { requestLayerRedraw } from '../foundation/animationTick';
import { useAnimationTick } from '../foundation/useAnimationTick';
import { Caption, kOff, StatusLamp } from './parts';
import { isRunningFor, labelFontSize, multistageCasing, overrideColour, shimmerOpacity, stripeShift } from './rotatingRules';

export function SymbolMultistagePump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('MultistagePump', inputs.val);
  const override = overrideColour(inputs.comp);
  const casing = multistageCasing(override, running, inputs.theme);
  const fontSize = labelFontSize(inputs.comp, 12);
  const bodyH = h * 0.5;
  const top = h * 0.12;
  const caseX = w * 0.45;
  const caseW = w * 0.5;
  const spacing = caseW / 6;
  const stripes = useRef<Konva.Group>(null);
  const shimmer = useRef<Konva.Rect>(null);
  useAnimationTick(running, () => {
    const now = Date.now();
    stripes.current?.x(stripeShift(now, spacing));
    shimmer.current?.opacity(shimmerOpacity(now));
    requestLayerRedraw(stripes.current?.getLayer());
  });
  return (
    <Group listening={false}>
      <Rect x={w * 0.02} y={top + bodyH + 2} width={w * 0.96} height={h * 0.08} fill="#475569" {...kOff} />
      <Rect x={w * 0.04} y={top} width={w * 0.3} height={bodyH} cornerRadius={4} fill={override ?? '#334155'} stroke="#0f172a" strokeWidth={1} {...kOff} />
      <Rect x={w * 0.34} y={top + bodyH * 0.25} width={w * 0.11} height={bodyH * 0.5} fill="#94a3b8" stroke="#475569" strokeWidth={1} {...kOff} />
      <Group clipX={caseX} clipY={top} clipWidth={caseW} clipHeight={bodyH}>
        <Rect x={caseX} y={top} width={caseW} height={bodyH} fill={casing} {...kOff} />
        {running && (
          <Group ref={stripes} name="stripes">
            {Array.from({ length: 7 }, (_, i) => (
              <Rect key={i} x={caseX + (i - 1) * spacing} y={top} width={spacing * 0.3} height={bodyH} fill="rgba(15,23,42,0.35)" {...kOff} />
            ))}
          </Group>
        )}
        {running && <Rect ref={shimmer} x={caseX} y={top} width={caseW} height={bodyH} fill="#ffffff" opacity={0} {...kOff} />}
      </Group>
      <Rect x={caseX} y={top} width={caseW} height={bodyH} stroke="#0f172a" strokeWidth={1} {...kOff} />
      <StatusLamp x={w * 0.1} y={top + 8} r={Math.max(3, Math.min(w, h) * 0.05)} fill={running ? '#10b981' : '#475569'} />
      <Caption text={inputs.effectiveLabel} w={w} y={h - fontSize - 1} fontSize={fontSize} fill={inputs.theme === 'light' ? '#334155' : '#e2e8f0'} bold />
    </Group>
  );
}
