// The air-handling zone's sample panel: four units, odd ones running, even ones stopped.
import { Group, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { Chip, kIdle, kOn } from './panelParts';
import { ZonePanel } from './ZonePanel';

export function ZoneHVAC({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  return (
    <ZonePanel inputs={inputs} dw={300} dh={160}>
      {[1, 2, 3, 4].map((n) => {
        const run = n % 2 === 1;
        return (
          <Group key={n} y={(n - 1) * 40} name="ahu-row">
            <Text {...N} text={`${fill(t('buildings.ahuRow'), { n })} ${fill(t('buildings.ahuCode'), { n })}`} y={4} fontSize={12} fontStyle="bold" fill={c.textPrimary} wrap="none" />
            <Text {...N} text="24.5℃" x={140} y={4} fontSize={12} fill="#f97316" />
            <Text {...N} text="600ppm" x={190} y={4} fontSize={12} fill="#38bdf8" />
            <Chip x={252} y={0} w={48} h={22} text={run ? 'RUN' : 'STOP'} colour={run ? kOn : kIdle} lit={run} />
          </Group>
        );
      })}
    </ZonePanel>
  );
}
