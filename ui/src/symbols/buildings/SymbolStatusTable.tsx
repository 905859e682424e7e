// The sample operation status table; while edited only the area with its name.
import { Group, Line, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { EditAreaNote } from './EditAreaNote';
import { N } from './nodeProps';
import { kIdle, kOn } from './panelParts';
import { SamplePanel } from './SamplePanel';

const kRows = [
  { device: 'P-101', on: true, value: '45.2' },
  { device: 'P-102', on: false, value: '0.0' },
  { device: 'F-201', on: true, value: '60.0' },
];

export function SymbolStatusTable({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  if (inputs.isEditMode) return <EditAreaNote w={inputs.w} h={inputs.h} text={t('buildings.statusTableEdit')} colour={c.textSecondary} />;
  const cols = ['buildings.colDevice', 'buildings.colStatus', 'buildings.colValue'];
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={300} dh={180} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary} radius={6}>
      <Text {...N} name="panel-title" text={t('buildings.statusTable')} x={12} y={10} fontSize={14} fontStyle="bold" fill={c.textPrimary} />
      {cols.map((key, i) => (
        <Text {...N} key={key} text={t(key)} x={12 + i * 96} y={40} width={90} fontSize={12} fontStyle="bold" fill={c.textSecondary} />
      ))}
      <Line {...N} points={[12, 58, 288, 58]} stroke={c.border} strokeWidth={1} />
      {kRows.map((r, i) => (
        <Group key={r.device} y={66 + i * 26} name="status-row">
          <Text {...N} text={r.device} x={12} fontSize={12} fill={c.textPrimary} />
          <Text {...N} text={r.on ? 'ON' : 'OFF'} x={108} fontSize={12} fontStyle="bold" fill={r.on ? kOn : kIdle} />
          <Text {...N} text={r.value} x={204} fontSize={12} fill={c.textPrimary} />
        </Group>
      ))}
    </SamplePanel>
  );
}
