// The fan card: a fixed sample flow figure and a pump chip that follows `val` (off while edited).
import { Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { controllerRunning } from './controllerRules';
import { N } from './nodeProps';
import { Chip } from './panelParts';
import { kSavingsInk } from './savingsCards';
import { SamplePanel } from './SamplePanel';

export function fanCardOn(val: unknown, isEditMode: boolean): boolean {
  return !isEditMode && controllerRunning(val);
}

export function SymbolFanCard({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const on = fanCardOn(inputs.val, inputs.isEditMode);
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={220} dh={250} fill="#0f172a" stroke={kSavingsInk.stroke} badgeColour={kSavingsInk.text}>
      <Text {...N} name="panel-title" text={inputs.effectiveLabel ?? t('buildings.fanUnit')} x={14} y={14} width={192} fontSize={15} fontStyle="bold" fill={kSavingsInk.title} wrap="none" ellipsis />
      <Text {...N} text={t('buildings.flow')} x={14} y={64} fontSize={12} fill={kSavingsInk.text} />
      <Text {...N} text="0.19" x={14} y={84} fontSize={30} fontStyle="bold" fill="#38bdf8" />
      <Text {...N} text="m3/min" x={100} y={98} fontSize={12} fill={kSavingsInk.text} />
      <Text {...N} text={t('buildings.pump')} x={14} y={156} fontSize={12} fill={kSavingsInk.text} />
      <Chip x={14} y={178} w={70} h={26} text={on ? 'ON' : 'OFF'} colour={on ? '#f97316' : '#475569'} lit={on} fontSize={12} />
    </SamplePanel>
  );
}
