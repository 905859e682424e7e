// The sample water status card: tank level, two pumps and the flow rate.
import { Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { kOn, Row } from './panelParts';
import { SamplePanel } from './SamplePanel';

export function MainWaterStatus({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={250} dh={200} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary}>
      <Text {...N} name="panel-title" text={t('buildings.waterStatus')} x={14} y={12} fontSize={15} fontStyle="bold" fill={c.textPrimary} />
      <Row x={14} y={46} w={222} label={t('buildings.tankLevel')} value="72%" colour={c.textSecondary} valueColour="#38bdf8" />
      <Rect {...N} x={14} y={66} width={222} height={8} cornerRadius={4} fill={c.panelBgAlt} />
      <Rect {...N} x={14} y={66} width={222 * 0.72} height={8} cornerRadius={4} fill="#0ea5e9" />
      <Row x={14} y={90} w={222} label={t('buildings.pumpNo1')} value={t('buildings.tileRunning')} colour={c.textSecondary} valueColour={kOn} />
      <Row x={14} y={116} w={222} label={t('buildings.pumpNo2')} value={t('buildings.standby')} colour={c.textSecondary} valueColour="#eab308" />
      <Row x={14} y={142} w={222} label={t('buildings.flowRate')} value="12.5 m³/h" colour={c.textSecondary} valueColour={c.textPrimary} />
    </SamplePanel>
  );
}
