// A sample water-level card.
import { Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { SamplePanel } from './SamplePanel';

export function SymbolTankStatus({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={160} dh={180} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary}>
      <Text {...N} name="panel-title" text={t('buildings.waterLevel')} x={12} y={10} fontSize={13} fontStyle="bold" fill={c.textPrimary} />
      <Rect {...N} x={50} y={36} width={60} height={110} cornerRadius={6} fill={c.tankBody} stroke={c.tankStroke} strokeWidth={1.5} />
      <Rect {...N} x={52} y={38 + 106 * 0.3} width={56} height={106 * 0.7} cornerRadius={4} fill={c.waterFill} />
      <Text {...N} text="70%" x={50} y={84} width={60} align="center" fontSize={14} fontStyle="bold" fill={c.textPrimary} />
    </SamplePanel>
  );
}
