// The savings zone: a dark card with blue facets and a title tab, holding the three savings panels.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { SampleBadge } from '../foundation/SampleBadge';
import { N } from './nodeProps';
import { FitArea } from './panelParts';
import { HeatingSavingsCard, kHeatingSavingsHeight, kOutdoorCompHeight, kReturnCompHeight, kSavingsInk, kSavingsWidth, OutdoorCompCard, ReturnCompCard } from './savingsCards';

const kGap = 10;

export function SymbolSavingsZone({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h } = inputs;
  const tabH = 28;
  const inner = kHeatingSavingsHeight + kOutdoorCompHeight + kReturnCompHeight + 2 * kGap;
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={12} fill="#0f172a" stroke="#0284c7" strokeWidth={1.5} />
      <Line {...N} points={[0, 40, 20, 0]} stroke="#0284c7" strokeWidth={1} opacity={0.6} />
      <Line {...N} points={[w, h - 40, w - 20, h]} stroke="#0284c7" strokeWidth={1} opacity={0.6} />
      <Line {...N} points={[w - 60, 0, w, 60]} stroke="#38bdf8" strokeWidth={1} opacity={0.35} />
      <Rect {...N} name="zone-tab" x={16} y={0} width={Math.min(w - 32, 200)} height={tabH} cornerRadius={[0, 0, 8, 8]} fill="#0284c7" />
      <Text {...N} text={inputs.effectiveLabel ?? ''} x={24} y={0} width={Math.min(w - 48, 184)} height={tabH} verticalAlign="middle" fontSize={13} fontStyle="bold" fill="#ffffff" wrap="none" ellipsis />
      <FitArea x={12} y={tabH + 8} w={Math.max(1, w - 24)} h={Math.max(1, h - tabH - 30)} dw={kSavingsWidth} dh={inner}>
        <HeatingSavingsCard title={t('buildings.heatingSavingsPanel')} />
        <Group y={kHeatingSavingsHeight + kGap}>
          <OutdoorCompCard title={t('buildings.outdoorCompPanel')} />
        </Group>
        <Group y={kHeatingSavingsHeight + kOutdoorCompHeight + 2 * kGap}>
          <ReturnCompCard title={t('buildings.returnCompPanel')} />
        </Group>
      </FitArea>
      <SampleBadge x={Math.max(2, w - 44)} y={Math.max(2, h - 18)} colour={kSavingsInk.text} />
    </Group>
  );
}
