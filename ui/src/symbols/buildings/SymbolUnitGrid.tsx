// A sample grid of unit tiles: every third one red, the others green.
import { Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { kOff, kOn } from './panelParts';
import { SamplePanel } from './SamplePanel';

export function unitTileColour(index: number): string {
  return (index + 1) % 3 === 0 ? kOff : kOn;
}

export function SymbolUnitGrid({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={240} dh={180} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary}>
      <Text {...N} name="panel-title" text={t('buildings.unitStatus')} x={12} y={10} fontSize={13} fontStyle="bold" fill={c.textPrimary} />
      {Array.from({ length: 12 }, (_, i) => (
        <Rect {...N} key={i} name="unit-tile" x={12 + (i % 4) * 56} y={36 + Math.floor(i / 4) * 40} width={48} height={32} cornerRadius={4} fill={unitTileColour(i)} opacity={0.85} />
      ))}
    </SamplePanel>
  );
}
