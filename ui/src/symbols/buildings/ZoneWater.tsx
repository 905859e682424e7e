// The water zone's sample panel: two tank levels and the booster pumps.
import { Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { Chip, kIdle, kOn, Row } from './panelParts';
import { ZonePanel } from './ZonePanel';

const kTanks = [
  { key: 'buildings.tank1', level: 70 },
  { key: 'buildings.elevatedTank', level: 50 },
];

export function ZoneWater({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  return (
    <ZonePanel inputs={inputs} dw={300} dh={170}>
      {kTanks.map((tank, i) => (
        <Row key={tank.key} y={i * 50} w={300} label={t(tank.key)} value={`${tank.level}%`} colour={c.textSecondary} valueColour="#38bdf8" />
      ))}
      {kTanks.map((tank, i) => (
        <Rect {...N} key={`bar${tank.key}`} y={i * 50 + 20} width={300} height={10} cornerRadius={5} fill={c.panelBgAlt} />
      ))}
      {kTanks.map((tank, i) => (
        <Rect {...N} key={`fill${tank.key}`} y={i * 50 + 20} width={3 * tank.level} height={10} cornerRadius={5} fill="#0ea5e9" />
      ))}
      <Text {...N} text={t('buildings.boosterPump')} y={118} fontSize={12} fontStyle="bold" fill={c.textPrimary} />
      <Chip x={0} y={140} w={70} h={24} text={`#1 ${t('buildings.running')}`} colour={kOn} />
      <Chip x={80} y={140} w={70} h={24} text={`#2 ${t('buildings.stopped')}`} colour={kIdle} lit={false} />
    </ZonePanel>
  );
}
