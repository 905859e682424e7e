// The common-control sample panel: hot-water saving on/off and the four emergency shut-off valves.
import { Circle, Group, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { N } from './nodeProps';
import { Chip, kIdle, kOn } from './panelParts';
import { kSavingsInk } from './savingsCards';
import { SamplePanel } from './SamplePanel';

const kValves = [
  { key: 'buildings.ev1', colour: '#10b981' },
  { key: 'buildings.ev2', colour: '#10b981' },
  { key: 'buildings.ev3', colour: '#10b981' },
  { key: 'buildings.ev4', colour: '#f43f5e' },
];

export function SymbolSavingsCommon({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={300} dh={350} fill={kSavingsInk.card} stroke={kSavingsInk.stroke} badgeColour={kSavingsInk.text}>
      <Text {...N} name="panel-title" text={inputs.effectiveLabel ?? t('buildings.commonTitle')} x={16} y={14} width={268} fontSize={16} fontStyle="bold" fill={kSavingsInk.title} wrap="none" ellipsis />
      <Text {...N} text={t('buildings.hotWaterSaving')} x={16} y={56} fontSize={13} fontStyle="bold" fill={kSavingsInk.title} />
      <Chip x={16} y={82} w={60} h={24} text="ON" colour={kOn} />
      <Chip x={84} y={82} w={60} h={24} text="OFF" colour={kIdle} lit={false} />
      <Text {...N} text={t('buildings.valveLink')} x={16} y={130} fontSize={13} fontStyle="bold" fill={kSavingsInk.title} />
      {kValves.map((v, i) => (
        <Group key={v.key} x={16} y={160 + i * 40} name="valve-row">
          <Circle {...N} x={8} y={10} radius={6} fill={v.colour} />
          <Text {...N} text={t(v.key)} x={24} y={3} fontSize={13} fill={v.colour} wrap="none" />
        </Group>
      ))}
    </SamplePanel>
  );
}
