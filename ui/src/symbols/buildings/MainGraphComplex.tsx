// The sample weekly bar chart: seven days of energy, bars above 50 amber, the others red.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { SamplePanel } from './SamplePanel';

export const kWeeklyKwh = [65, 82, 45, 73, 58, 90, 42] as const;

export function weeklyBarColour(kwh: number): string {
  return kwh > 50 ? '#f59e0b' : '#ef4444';
}

export function MainGraphComplex({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  const days = t('buildings.days').split(',');
  const base = 170;
  const scale = 120 / 100;
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={500} dh={200} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary}>
      <Text {...N} name="panel-title" text={t('buildings.weeklyTitle')} x={14} y={10} fontSize={15} fontStyle="bold" fill={c.textPrimary} />
      <Text {...N} text={t('buildings.kwh')} x={420} y={12} width={66} align="right" fontSize={11} fill={c.textSecondary} />
      <Line {...N} points={[30, base, 490, base]} stroke={c.border} strokeWidth={1} />
      {kWeeklyKwh.map((kwh, i) => (
        <Group key={i} x={44 + i * 64} name="weekly-bar">
          <Rect {...N} y={base - kwh * scale} width={36} height={kwh * scale} cornerRadius={[4, 4, 0, 0]} fill={weeklyBarColour(kwh)} />
          <Text {...N} text={String(kwh)} y={base - kwh * scale - 14} width={36} align="center" fontSize={10} fill={c.textSecondary} />
          <Text {...N} text={days[i] ?? ''} y={base + 6} width={36} align="center" fontSize={11} fill={c.textSecondary} />
        </Group>
      ))}
    </SamplePanel>
  );
}
