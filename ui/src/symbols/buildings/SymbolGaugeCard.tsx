// The gauge card: a fixed sample alarm state and two buttons that do nothing.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { N } from './nodeProps';
import { kSavingsInk } from './savingsCards';
import { SamplePanel } from './SamplePanel';

export function SymbolGaugeCard({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={220} dh={180} fill="#0f172a" stroke={kSavingsInk.stroke} badgeColour={kSavingsInk.text}>
      <Text {...N} name="panel-title" text={inputs.effectiveLabel ?? t('buildings.gauge')} x={14} y={14} width={192} fontSize={15} fontStyle="bold" fill={kSavingsInk.title} wrap="none" ellipsis />
      <Text {...N} text={t('buildings.gaugeAlarm')} x={14} y={62} width={192} fontSize={13} fill={kSavingsInk.text} />
      {['buildings.gaugeClose', 'buildings.gaugeOpen'].map((key, i) => (
        <Group key={key} x={14 + i * 100} y={104} name="gauge-button">
          <Rect {...N} width={90} height={32} cornerRadius={6} fill={i === 0 ? '#334155' : '#0284c7'} />
          <Text {...N} text={t(key)} width={90} height={32} align="center" verticalAlign="middle" fontSize={13} fontStyle="bold" fill="#ffffff" />
        </Group>
      ))}
    </SamplePanel>
  );
}
