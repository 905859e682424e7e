// A picture symbol: a library or user picture (SVG data URLs decoded and reloaded, captions
// stripped when off), the grey box until it loads or when it fails, and its animations.
import Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Group, Image as KonvaImage, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { parseDecimal } from '../../polling/tagValues';
import { requestLayerRedraw } from './animationTick';
import { stsTagValue } from './boundValues';
import { CoolingTowerFan } from './CoolingTowerFan';
import { useLoadedImage } from './imageCache';
import { activeColour, animationOf, blinkOpacity, fillLevel, glows, imageOn, imageSrc, isCoolingTower, kGlowColour, kSpinStep, nextRotation, rgbOf, type ImageRecord } from './imageRules';
import { imageAddress } from './svgSource';
import { useAnimationTick } from './useAnimationTick';

export function UrlImage({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, val, lvl } = inputs;
  const record = inputs.comp as ImageRecord;
  const sts = stsTagValue(inputs);
  const src = imageSrc(record, sts);
  const address = src === undefined ? undefined : imageAddress(src, record.showLabel !== false);
  const state = useLoadedImage(address?.ok ? address.url : undefined);
  const picture = useRef<Konva.Image>(null);
  const on = imageOn(sts, val);
  const animation = animationOf(record);
  const tower = isCoolingTower(record, src);
  const spinning = animation === 'spin' && on && !tower;
  const blinking = animation === 'blink' && on;
  const tinted = animation === 'color' && (parseDecimal(val) ?? 0) > 0;
  const image = state.status === 'loaded' ? state.image : undefined;

  useAnimationTick(spinning || blinking, () => {
    const node = picture.current;
    if (!node) return;
    if (spinning) node.rotation(nextRotation(node.rotation(), kSpinStep));
    if (blinking) node.opacity(blinkOpacity(Date.now(), 1));
    requestLayerRedraw(node.getLayer());
  });
  useEffect(() => {
    const node = picture.current;
    if (!node) return;
    if (!spinning) node.rotation(0);
    if (!blinking) node.opacity(1);
  }, [spinning, blinking, image]);
  // The tint filter works on a cached bitmap of the picture.
  useEffect(() => {
    const node = picture.current;
    if (!node || !image) return;
    if (tinted) {
      const [red, green, blue] = rgbOf(activeColour(record));
      node.cache();
      node.filters([Konva.Filters.RGB]);
      node.red(red);
      node.green(green);
      node.blue(blue);
    } else if (node.isCached()) {
      node.filters([]);
      node.clearCache();
    }
    requestLayerRedraw(node.getLayer());
  }, [tinted, image, record, w, h]);

  if (!image) return <Rect width={w} height={h} fill="rgba(0,0,0,0.1)" name="image-pending" />;
  const glow = glows(record, on) ? { shadowColor: kGlowColour, shadowBlur: 25, shadowOpacity: 0.9, shadowEnabled: true } : {};
  const drawn = (extra: Record<string, unknown>, ref?: typeof picture) => (
    <KonvaImage ref={ref} name="image-picture" image={image} x={w / 2} y={h / 2} offsetX={w / 2} offsetY={h / 2} width={w} height={h} {...glow} {...extra} />
  );
  if (animation === 'fill') {
    const level = fillLevel(lvl, val);
    const shown = (h * level) / 100;
    return (
      <>
        {drawn({ opacity: 0.2 })}
        <Group clipX={0} clipY={h - shown} clipWidth={w} clipHeight={shown}>
          {drawn({}, picture)}
        </Group>
      </>
    );
  }
  return (
    <>
      {drawn({}, picture)}
      {tower && <CoolingTowerFan w={w} h={h} running={animation === 'spin' && on} />}
    </>
  );
}
