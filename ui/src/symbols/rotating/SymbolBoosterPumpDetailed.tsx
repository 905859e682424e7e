// The shipped booster set picture in its 190 x 118 frame, with a lamp and an impeller per pump and
// the override colour tinting only the motors (source-atop keeps it on the picture's own pixels).
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Group, Image as KonvaImage, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { requestLayerRedraw } from '../foundation/animationTick';
import { useLoadedImage } from '../foundation/imageCache';
import { imageAddress } from '../foundation/svgSource';
import { boosterPumpsOn } from './boosterValues';
import { Caption, kOff, StatusLamp } from './parts';
import { kBoosterDetailed as F, kBoosterPicture, labelFontSize, lampColour, overrideColour, pumpCount } from './rotatingRules';
import { SpinningImpeller } from './SpinningImpeller';

export function SymbolBoosterPumpDetailed({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const address = imageAddress(kBoosterPicture, true);
  const state = useLoadedImage(address.ok ? address.url : undefined);
  const image = state.status === 'loaded' ? state.image : undefined;
  const on = boosterPumpsOn(inputs);
  const tint = overrideColour(inputs.comp);
  const count = pumpCount(inputs.comp.pumpCount);
  const pumps = F.pumpX.slice(0, count);
  const fontSize = labelFontSize(inputs.comp, 12);
  // Cached on its own bitmap, so source-atop sees the picture only, not the rest of the layer.
  const tinted = useRef<Konva.Group>(null);
  useEffect(() => {
    const node = tinted.current;
    if (!node) return;
    node.cache({ x: 0, y: 0, width: F.w, height: F.h, pixelRatio: Math.max(1, w / F.w, h / F.h) * (window.devicePixelRatio || 1) });
    requestLayerRedraw(node.getLayer());
  }, [image, tint, count, w, h]);
  return (
    <Group listening={false}>
      <Group scaleX={w / F.w} scaleY={h / F.h}>
        {!image && <Rect width={F.w} height={F.h} fill="rgba(0,0,0,0.1)" name="image-pending" />}
        {image && !tint && <KonvaImage name="booster-picture" image={image} width={F.w} height={F.h} {...kOff} />}
        {image && tint && (
          <Group ref={tinted} name="motor-tint">
            <KonvaImage name="booster-picture" image={image} width={F.w} height={F.h} {...kOff} />
            {pumps.map((_, i) => (
              <Rect key={i} x={F.motorLeft[i]} y={F.motorTop} width={F.motorW} height={F.motorH} fill={tint} opacity={F.tintOpacity} globalCompositeOperation="source-atop" {...kOff} />
            ))}
          </Group>
        )}
        {pumps.map((x, i) => (
          <Group key={i}>
            <SpinningImpeller x={x} y={F.impellerY} r={7} running={on[i]!} />
            <StatusLamp x={x} y={-5} r={4} fill={lampColour(on[i]!)} />
          </Group>
        ))}
      </Group>
      <Caption text={inputs.effectiveLabel} w={w} y={h + 5} fontSize={fontSize} fill="#94a3b8" />
    </Group>
  );
}
