// The heating zone's sample panel: two boilers, three temperatures and the circulation pumps.
import { Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { Chip, kIdle, kOn, Row } from './panelParts';
import { ZonePanel } from './ZonePanel';

const kPumps = [
  { name: 'P-1', on: true },
  { name: 'P-2', on: true },
  { name: 'P-3', on: false },
];

export function ZoneHeating({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  return (
    <ZonePanel inputs={inputs} dw={300} dh={200}>
      <Text {...N} text={t('buildings.boiler1')} y={2} fontSize={13} fontStyle="bold" fill={c.textPrimary} />
      <Chip x={100} y={0} text="ON" colour={kOn} />
      <Text {...N} text={t('buildings.boiler2')} x={160} y={2} fontSize={13} fontStyle="bold" fill={c.textPrimary} />
      <Chip x={256} y={0} text="OFF" colour={kIdle} lit={false} />
      <Row y={34} w={300} label={t('buildings.supplyTemp')} value="65.4 ℃" colour={c.textSecondary} valueColour="#f97316" />
      <Row y={58} w={300} label={t('buildings.returnTemp')} value="52.1 ℃" colour={c.textSecondary} valueColour="#38bdf8" />
      <Row y={82} w={300} label={t('buildings.hotWaterTemp')} value="55.0 ℃" colour={c.textSecondary} valueColour="#facc15" />
      <Text {...N} text={t('buildings.circPumps')} y={116} fontSize={12} fontStyle="bold" fill={c.textPrimary} />
      {kPumps.map((p, i) => (
        <Chip key={p.name} x={i * 100} y={140} w={90} h={24} text={`${p.name} ${p.on ? 'ON' : 'OFF'}`} colour={p.on ? kOn : kIdle} lit={p.on} fontSize={11} />
      ))}
    </ZonePanel>
  );
}
