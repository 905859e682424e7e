// A frame animation ("ChangeImage"): its pictures in turn in monitoring, the first with a frame
// count badge while editing, the off picture while a followed sts tag is off.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Group, Image as KonvaImage, Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import type { SymbolInputs } from '../../canvas/symbol';
import { requestLayerRedraw } from './animationTick';
import { stsTagValue, str } from './boundValues';
import { DashedPlaceholder } from './DashedPlaceholder';
import { frameBadge, frameIndex, frameIntervalOf, framesOf, frameView, type FrameRecord } from './frameRules';
import { useLoadedImages } from './imageCache';
import { imageAddress } from './svgSource';
import { useAnimationTick } from './useAnimationTick';

function loadable(src: string): string {
  const address = imageAddress(src, true);
  return address.ok ? address.url : '';
}

export function FrameImage({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h, isEditMode } = inputs;
  const record = inputs.comp as FrameRecord;
  const frames = framesOf(record);
  const off = str(record.offImage);
  const images = useLoadedImages([...frames, ...(off ? [off] : [])].map(loadable));
  const view = frameView(record, isEditMode, stsTagValue(inputs));
  const node = useRef<Konva.Image>(null);
  const started = useRef(Date.now());
  const interval = frameIntervalOf(record);
  const animate = view.kind === 'frame' && view.animate && images !== undefined;

  // Every start (and every return from off) runs from the first frame.
  useEffect(() => {
    started.current = Date.now();
    if (images && node.current) node.current.image(images[0]);
  }, [animate, images]);
  useAnimationTick(animate, () => {
    const n = node.current;
    if (!n || !images) return;
    const next = images[frameIndex(Date.now() - started.current, interval, frames.length)];
    if (next && n.image() !== next) {
      n.image(next);
      requestLayerRedraw(n.getLayer());
    }
  });

  if (frames.length === 0) return <DashedPlaceholder w={w} h={h} text={t('foundation.framePlaceholder')} fontSize={Math.min(16, w / 6)} />;
  if (!images) return <Rect width={w} height={h} fill="#0f172a" name="image-pending" />;
  const shown = view.kind === 'off' ? (off ? images[frames.length] : images[0]) : images[0];
  const badge = isEditMode ? frameBadge(frames.length) : undefined;
  return (
    <>
      {shown ? <KonvaImage ref={node} image={shown} width={w} height={h} name="frame-picture" /> : <Rect width={w} height={h} fill="rgba(0,0,0,0.1)" />}
      {badge && (
        <Group x={4} y={4} listening={false}>
          <Rect width={badge.length * 8 + 8} height={18} cornerRadius={3} fill="rgba(0,0,0,0.7)" />
          <Text text={badge} x={4} y={3} fontSize={12} fontStyle="bold" fill="#10b981" />
        </Group>
      )}
    </>
  );
}
