// An indicator lamp: dome, flat, LED or panel, in its colours of the moment. Animated modes
// change only the body's fill and stroke, on the window's frame loop.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Circle, Group, Path, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { requestLayerRedraw } from '../foundation/animationTick';
import { boundId, styleOf } from '../foundation/boundValues';
import { useFrameLoop } from './useFrameLoop';
import { lampAnimates, lampCaptionSize, lampColours, lampIsOn, lampModeOf, lampPaint, lampShapeOf, type LampPaint } from './lampRules';

const kNode = { shadowForStrokeEnabled: false, perfectDrawEnabled: false } as const;

function now(): number {
  return typeof performance === 'undefined' ? Date.now() : performance.now();
}

export function SymbolLamp({ inputs, type }: { inputs: SymbolInputs; type: string }) {
  const { w, h, comp } = inputs;
  const style = styleOf(comp);
  const shape = lampShapeOf(type, style.lampShape);
  const mode = lampModeOf(style.lampMode);
  const { colour, glow } = lampColours(type, comp.color);
  const on = lampIsOn(inputs.val);
  const animated = lampAnimates(on, mode);
  const body = useRef<Konva.Shape | null>(null);
  const start = useRef(now());
  const paintAt = (tMs: number): LampPaint => lampPaint({ on, mode, shape, colour, glow, tMs });
  const paintNow = () => paintAt(animated ? now() - start.current : 0);
  const latest = useRef(paintNow);
  latest.current = paintNow;
  const paint = paintAt(0);

  useEffect(() => {
    if (animated) start.current = now();
  }, [animated]);

  const repaint = () => {
    const node = body.current;
    if (!node) return;
    const p = latest.current();
    if (node.fill() === p.fill && node.stroke() === p.stroke) return;
    node.setAttrs({ fill: p.fill, stroke: p.stroke, shadowEnabled: false });
    requestLayerRedraw(node.getLayer());
  };
  useFrameLoop(animated, repaint);

  // The canvas writes its generic lamp colours into ".dynamic-lamp" nodes between redraws; this
  // lamp keeps its own.
  const attach = useRef((node: Konva.Shape | null) => {
    body.current?.off('fillChange.lamp shadowEnabledChange.lamp');
    body.current = node;
    node?.on('fillChange.lamp shadowEnabledChange.lamp', () => {
      const p = latest.current();
      if (node.fill() !== p.fill || node.shadowEnabled()) node.setAttrs({ fill: p.fill, stroke: p.stroke, shadowEnabled: false });
    });
  }).current;

  const tagId = boundId(comp, 'val');
  const bodyProps = {
    ...kNode,
    ref: attach,
    name: tagId ? 'dynamic-lamp lamp-body' : 'lamp-body',
    tagId,
    fill: paint.fill,
    stroke: paint.stroke,
    shadowEnabled: false,
  };
  const caption = inputs.effectiveLabel;
  const fontSize = lampCaptionSize(style.labelFontSize, w);
  const captionAt = (y: number) =>
    caption ? <Text {...kNode} name="lamp-caption" text={caption} x={-w} width={3 * w} y={y} align="center" fontSize={fontSize} fill="#94a3b8" listening={false} /> : null;

  if (shape === 'dome') {
    const baseH = h * 0.2;
    const domeW = w * 0.8;
    const domeX = (w - domeW) / 2;
    const neckH = h * 0.08;
    const domeBottom = h - baseH - neckH;
    // Straight walls under a round top; a squat box flattens the top instead.
    const rx = domeW / 2;
    const ry = Math.max(1, Math.min(rx, domeBottom - 1));
    const top = 1;
    const d = `M${domeX} ${domeBottom} L${domeX} ${top + ry} A${rx} ${ry} 0 0 1 ${domeX + domeW} ${top + ry} L${domeX + domeW} ${domeBottom} Z`;
    const r = Math.min(rx, ry);
    const hl = r * 0.65;
    return (
      <Group>
        <Rect {...kNode} name="lamp-base" x={w * 0.05} y={h - baseH} width={w * 0.9} height={baseH} cornerRadius={2} fill="#94a3b8" stroke="#64748b" strokeWidth={1} />
        <Rect {...kNode} name="lamp-neck" x={w * 0.15} y={domeBottom} width={w * 0.7} height={neckH} fill="#cbd5e1" stroke="#94a3b8" strokeWidth={1} />
        <Path {...bodyProps} data={d} strokeWidth={2} />
        <Path {...kNode} name="lamp-highlight" data={`M${w / 2 - hl} ${top + ry} A${hl} ${hl} 0 0 1 ${w / 2 - hl * 0.2} ${top + ry - hl * 0.98}`} stroke="rgba(255,255,255,0.7)" strokeWidth={Math.max(1.5, w * 0.04)} lineCap="round" listening={false} />
        {captionAt(h + 4)}
      </Group>
    );
  }
  if (shape === 'flat') {
    const r = Math.min(w, h) / 2;
    return (
      <Group>
        <Circle {...kNode} name="lamp-rim" x={w / 2} y={h / 2} radius={r} fill="#e2e8f0" />
        <Circle {...bodyProps} x={w / 2} y={h / 2} radius={r * 0.85} strokeWidth={2} />
        {captionAt(h / 2 + r + 2)}
      </Group>
    );
  }
  if (shape === 'led') {
    const r = Math.min(w, h) / 2;
    return (
      <Group>
        <Circle {...kNode} name="lamp-rim" x={w / 2} y={h / 2} radius={r} fill="#cbd5e1" />
        <Circle {...kNode} name="lamp-ring" x={w / 2} y={h / 2} radius={r * 0.8} fill="#0f172a" />
        <Circle {...bodyProps} x={w / 2} y={h / 2} radius={r * 0.65} strokeWidth={1} />
        <Circle {...kNode} name="lamp-glint" x={w / 2 - r * 0.22} y={h / 2 - r * 0.22} radius={r * 0.2} fill="rgba(255,255,255,0.4)" listening={false} />
        {captionAt(h / 2 + r + 2)}
      </Group>
    );
  }
  const side = Math.min(w, h);
  return (
    <Group>
      <Rect {...kNode} name="lamp-frame" width={w} height={h} cornerRadius={3} fill="#334155" />
      <Rect {...bodyProps} x={w * 0.12} y={h * 0.12} width={w * 0.76} height={h * 0.76} cornerRadius={2} strokeWidth={Math.max(1, side * 0.03)} />
      {captionAt(h + 2)}
    </Group>
  );
}
