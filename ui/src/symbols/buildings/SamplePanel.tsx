// A fixed sample panel: its card, its content laid out at design size and fitted to the box, and
// the sample mark, since nothing in it is a reading of the plant.
import type { ReactNode } from 'react';
import { Group, Rect } from 'react-konva';

import { SampleBadge } from '../foundation/SampleBadge';
import { N } from './nodeProps';
import { FitArea } from './panelParts';

export interface SamplePanelProps {
  w: number;
  h: number;
  dw: number;
  dh: number;
  fill: string;
  stroke: string;
  badgeColour: string;
  radius?: number;
  children: ReactNode;
}

export function SamplePanel({ w, h, dw, dh, fill, stroke, badgeColour, radius = 10, children }: SamplePanelProps) {
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={radius} fill={fill} stroke={stroke} strokeWidth={1} />
      <FitArea w={w} h={h} dw={dw} dh={dh}>
        {children}
      </FitArea>
      <SampleBadge x={Math.max(2, w - 44)} y={Math.max(2, h - 18)} colour={badgeColour} />
    </Group>
  );
}
