// An outlined shortcut to the schedule screen, named after its bound tag; tinted while hovered.
import { useState } from 'react';
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { scheduleLook } from './buttonLooks';
import { N, kControlFont } from './parts';

export function SymbolScheduleButton({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = scheduleLook(inputs.comp, h, w, inputs.getTagName);
  const [hover, setHover] = useState(false);
  return (
    <Group
      name={hover ? 'schedule-button hover' : 'schedule-button'}
      onMouseEnter={(e) => {
        setHover(true);
        const stage = e.target.getStage();
        if (stage) stage.container().style.cursor = 'pointer';
      }}
      onMouseLeave={() => setHover(false)}
    >
      <Rect name="schedule-face" width={w} height={h} cornerRadius={look.cornerRadius} fill={hover ? look.hoverFill : 'transparent'} stroke={look.colour} strokeWidth={1.5} {...N} />
      <Text text={look.text} x={4} width={w - 8} height={h} align="center" verticalAlign="middle" wrap="none" ellipsis fontSize={look.fontSize} fontStyle="bold" fontFamily={kControlFont} fill={look.colour} listening={false} {...N} />
    </Group>
  );
}
