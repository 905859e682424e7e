// The sample header table: heating and hot-water rows with their set, supply and return
// temperatures, valve opening and pump chips.
import { Group, Line, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { Chip, kIdle, kOn } from './panelParts';
import { SamplePanel } from './SamplePanel';

const kColumns = ['buildings.colLocation', 'buildings.colSetTemp', 'buildings.colSupplyTemp', 'buildings.colReturnTemp', 'buildings.colValve', 'buildings.colPump'];
const kRows = [
  { name: 'buildings.rowHeating', location: 'buildings.locationHeating', cells: ['50.0', '45.0', '42.5', '65%'], pumps: [true, false] },
  { name: 'buildings.rowHotWater', location: 'buildings.locationHotWater', cells: ['55.0', '53.5', '48.0', '40%'], pumps: [true, true] },
];

export function MainHeaderTable({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  const first = 120;
  const col = (1200 - first) / kColumns.length;
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={1200} dh={150} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary} radius={6}>
      {kColumns.map((key, i) => (
        <Text {...N} key={key} text={t(key)} x={first + i * col} y={12} width={col} align="center" fontSize={16} fontStyle="bold" fill={c.textSecondary} />
      ))}
      <Line {...N} points={[0, 42, 1200, 42]} stroke={c.border} strokeWidth={1} />
      {kRows.map((row, r) => (
        <Group key={row.name} y={54 + r * 46} name="header-row">
          <Text {...N} text={t(row.name)} x={16} y={6} width={first - 16} fontSize={18} fontStyle="bold" fill={c.textPrimary} />
          <Text {...N} text={t(row.location)} x={first} y={6} width={col} align="center" fontSize={16} fill={c.textPrimary} />
          {row.cells.map((cell, i) => (
            <Text {...N} key={i} text={cell} x={first + (i + 1) * col} y={6} width={col} align="center" fontSize={16} fontStyle="bold" fill={i === 3 ? '#38bdf8' : '#f97316'} />
          ))}
          {row.pumps.map((on, i) => (
            <Chip key={i} x={first + 5 * col + col / 2 - 52 + i * 56} y={2} w={48} h={24} text={on ? 'ON' : 'OFF'} colour={on ? kOn : kIdle} lit={on} fontSize={12} />
          ))}
        </Group>
      ))}
    </SamplePanel>
  );
}
