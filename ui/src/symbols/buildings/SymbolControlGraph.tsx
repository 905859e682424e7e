// A sample proportional-control card: a fixed curve and fixed figures, marked as a sample.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { SampleBadge } from '../foundation/SampleBadge';
import { N } from './nodeProps';
import { Chip, FitArea, kOn } from './panelParts';

export function SymbolControlGraph({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h } = inputs;
  const ink = '#713f12';
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={8} fill="#fef9c3" stroke="#ca8a04" strokeWidth={1.5} />
      <FitArea w={w} h={h} dw={250} dh={180}>
        <Text {...N} name="control-graph-title" text={inputs.effectiveLabel ?? t('buildings.controlGraphTitle')} x={10} y={10} width={170} fontSize={13} fontStyle="bold" fill={ink} wrap="none" ellipsis />
        <Chip x={196} y={8} w={40} text="ON" colour={kOn} />
        <Line {...N} points={[20, 130, 230, 130]} stroke="#ca8a04" strokeWidth={1} />
        <Line {...N} points={[20, 40, 20, 130]} stroke="#ca8a04" strokeWidth={1} />
        <Line {...N} name="control-curve" points={[20, 50, 60, 50, 200, 115, 230, 115]} stroke="#ea580c" strokeWidth={2} />
        <Text {...N} text="60°C" x={24} y={36} fontSize={9} fill={ink} />
        <Text {...N} text="-10°C" x={44} y={133} fontSize={9} fill={ink} />
        <Text {...N} text="15°C" x={188} y={133} fontSize={9} fill={ink} />
        <Text {...N} text={`${t('buildings.supplySet')} 55.0`} x={10} y={152} fontSize={10} fontStyle="bold" fill={ink} />
        <Text {...N} text={`${t('buildings.currentValue')} 54.2`} x={92} y={152} fontSize={10} fontStyle="bold" fill={ink} />
        <Text {...N} text={`${t('buildings.outdoor')} 5.0`} x={174} y={152} fontSize={10} fontStyle="bold" fill={ink} />
        <SampleBadge x={120} y={12} colour={ink} />
      </FitArea>
    </Group>
  );
}
