// The cooling tower's fan seen from above, flattened on its outlet, and the steam rising from it.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Circle, Group, Rect } from 'react-konva';

import { kCoolingTowerOutlet } from '../icons/shippedIcons';
import { requestLayerRedraw } from './animationTick';
import { kFanStep, nextRotation, steamPuff } from './imageRules';
import { useAnimationTick } from './useAnimationTick';

const kBladeColour = '#1e3048';
const kFlatten = 0.40625;
const kBladeAngles = [0, 45, 90, 135];
const kPuffs = [0, 1, 2, 3, 4];

// The outlet of the tower picture, as fractions of its box.
export const kFanCentre = { x: kCoolingTowerOutlet.cx, y: kCoolingTowerOutlet.cy } as const;
export const kFanRadius = kCoolingTowerOutlet.rx;

export function CoolingTowerFan({ w, h, running, now = Date.now }: { w: number; h: number; running: boolean; now?: () => number }) {
  const blades = useRef<Konva.Group>(null);
  const puffs = useRef<Array<Konva.Circle | null>>([]);
  const radius = w * kFanRadius;
  const cx = w * kFanCentre.x;
  const cy = h * kFanCentre.y;
  useAnimationTick(running, () => {
    const node = blades.current;
    if (!node) return;
    node.rotation(nextRotation(node.rotation(), kFanStep));
    const t = now();
    kPuffs.forEach((k) => {
      const puff = puffs.current[k];
      if (!puff) return;
      const s = steamPuff(t, k, w, h);
      puff.setAttrs({ x: cx + s.x, y: cy + s.y, opacity: s.opacity, scaleX: s.scale, scaleY: s.scale });
    });
    requestLayerRedraw(node.getLayer());
  });
  useEffect(() => {
    if (!running) blades.current?.rotation(0);
  }, [running]);
  return (
    <Group listening={false} name="cooling-tower-fan">
      <Group x={cx} y={cy} scaleY={kFlatten}>
        {running && <Circle radius={radius * 1.08} stroke="rgba(255,255,255,0.25)" strokeWidth={2} />}
        <Group ref={blades}>
          {kBladeAngles.map((angle) => (
            <Rect key={angle} rotation={angle} x={0} y={0} offsetX={radius} offsetY={radius * 0.09} width={radius * 2} height={radius * 0.18} cornerRadius={radius * 0.09} fill={kBladeColour} />
          ))}
          <Circle radius={radius * 0.14} fill={kBladeColour} />
        </Group>
      </Group>
      {running &&
        kPuffs.map((k) => (
          <Circle
            key={k}
            ref={(node) => {
              puffs.current[k] = node;
            }}
            x={cx}
            y={cy}
            radius={w * 0.07}
            fill="#ffffff"
            opacity={0}
          />
        ))}
    </Group>
  );
}
