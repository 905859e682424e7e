// The dashboard card's drawing: body, header band with its separator and title. Draws only; who
// takes the pointer is the caller's choice.
import { Group, Line, Rect, Text } from 'react-konva';

import type { CardLook } from './cardRules';
import { kHeaderFill } from './cardRules';
import { N } from './nodeProps';

export function CardFrame({ look, w, h }: { look: CardLook; w: number; h: number }) {
  return (
    <Group listening={false}>
      <Rect {...N} name="card-body" width={w} height={h} cornerRadius={look.cornerRadius} fill={look.fill} stroke={look.stroke} strokeWidth={look.strokeWidth} strokeEnabled={look.strokeWidth > 0} />
      {look.headerHeight > 0 && (
        <>
          <Rect
            {...N}
            name="card-header"
            width={w}
            height={Math.min(h, look.headerHeight)}
            cornerRadius={[look.cornerRadius, look.cornerRadius, 0, 0]}
            fill={kHeaderFill}
          />
          <Line {...N} points={[0, look.headerHeight, w, look.headerHeight]} stroke={look.stroke} strokeWidth={1} />
          <Text
            {...N}
            name="card-title"
            text={look.title}
            x={20}
            width={Math.max(0, w - 40)}
            height={look.headerHeight}
            align={look.align}
            verticalAlign="middle"
            fontSize={look.fontSize}
            fontStyle="bold"
            fill={look.titleColour}
            wrap="none"
            ellipsis
          />
        </>
      )}
    </Group>
  );
}
