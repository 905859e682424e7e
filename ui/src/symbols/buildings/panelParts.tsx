// Small parts the sample panels share: a content area laid out at a design size and fitted to the
// space it gets, a state chip, a label/value row and a card with a title.
import type { ReactNode } from 'react';
import { Group, Rect, Text } from 'react-konva';

import { N } from './nodeProps';

// Content drawn at design size (dw x dh), scaled uniformly into w x h and centred there.
export function FitArea({ x = 0, y = 0, w, h, dw, dh, children }: { x?: number; y?: number; w: number; h: number; dw: number; dh: number; children: ReactNode }) {
  const k = Math.max(0.01, Math.min(w / dw, h / dh));
  return (
    <Group x={x + (w - dw * k) / 2} y={y + (h - dh * k) / 2} scaleX={k} scaleY={k} listening={false}>
      {children}
    </Group>
  );
}

export function Chip({ x, y, w = 44, h = 18, text, colour, lit = true, fontSize = 10 }: { x: number; y: number; w?: number; h?: number; text: string; colour: string; lit?: boolean; fontSize?: number }) {
  return (
    <Group x={x} y={y} name="state-chip">
      <Rect {...N} width={w} height={h} cornerRadius={h / 2} fill={lit ? colour : 'transparent'} stroke={colour} strokeWidth={1} opacity={lit ? 1 : 0.6} />
      <Text {...N} text={text} width={w} height={h} align="center" verticalAlign="middle" fontSize={fontSize} fontStyle="bold" fill={lit ? '#ffffff' : colour} wrap="none" />
    </Group>
  );
}

export function Row({ y, w, label, value, colour, valueColour, fontSize = 12, x = 0 }: { y: number; w: number; label: string; value: string; colour: string; valueColour?: string; fontSize?: number; x?: number }) {
  return (
    <Group y={y} x={x}>
      <Text {...N} text={label} width={w} fontSize={fontSize} fill={colour} wrap="none" />
      <Text {...N} text={value} width={w} align="right" fontSize={fontSize} fontStyle="bold" fill={valueColour ?? colour} wrap="none" />
    </Group>
  );
}

// A rounded card with a bold title at the top left.
export function TitledCard({ w, h, title, fill, stroke, titleColour, radius = 10, titleSize = 14 }: { w: number; h: number; title: string; fill: string; stroke: string; titleColour: string; radius?: number; titleSize?: number }) {
  return (
    <>
      <Rect {...N} width={w} height={h} cornerRadius={radius} fill={fill} stroke={stroke} strokeWidth={1} />
      <Text {...N} name="panel-title" text={title} x={12} y={10} width={Math.max(0, w - 24)} fontSize={titleSize} fontStyle="bold" fill={titleColour} wrap="none" ellipsis />
    </>
  );
}

export const kOn = '#22c55e';
export const kOff = '#ef4444';
export const kIdle = '#94a3b8';
