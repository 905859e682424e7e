// A dashboard card titled with the label, holding one of the zone panels' fixed sample contents.
import type { ReactNode } from 'react';
import { Group } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { SampleBadge } from '../foundation/SampleBadge';
import { CardFrame } from './CardFrame';
import { cardLook, type CardRecord } from './cardRules';
import { FitArea } from './panelParts';

export function ZonePanel({ inputs, dw, dh, children }: { inputs: SymbolInputs; dw: number; dh: number; children: ReactNode }) {
  const { w, h } = inputs;
  const look = cardLook(inputs.comp as CardRecord, inputs.theme);
  const top = look.headerHeight;
  return (
    <Group listening={false}>
      <CardFrame look={look} w={w} h={h} />
      <FitArea x={12} y={top + 8} w={Math.max(1, w - 24)} h={Math.max(1, h - top - 16)} dw={dw} dh={dh}>
        {children}
      </FitArea>
      <SampleBadge x={Math.max(2, w - 44)} y={top > 0 ? top + 4 : 4} colour={getThemeColors(inputs.theme).textSecondary} />
    </Group>
  );
}
