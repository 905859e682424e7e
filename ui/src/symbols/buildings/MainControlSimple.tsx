// The sample control card: four tiles, two running with their switch on, two stopped.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { kOff, kOn } from './panelParts';
import { SamplePanel } from './SamplePanel';

const kTiles = [
  { name: 'buildings.pump1', on: true },
  { name: 'buildings.pump2', on: false },
  { name: 'buildings.fan1', on: true },
  { name: 'buildings.valve1', on: false },
];

export function MainControlSimple({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  const title = typeof inputs.comp.label === 'string' ? inputs.comp.label : '';
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={300} dh={300} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary}>
      <Text {...N} name="panel-title" text={title} x={16} y={14} width={268} fontSize={16} fontStyle="bold" fill={c.textPrimary} wrap="none" ellipsis />
      {kTiles.map((tile, i) => {
        const colour = tile.on ? kOn : kOff;
        return (
          <Group key={tile.name} x={16 + (i % 2) * 138} y={52 + Math.floor(i / 2) * 116} name="control-tile">
            <Rect {...N} width={130} height={106} cornerRadius={8} fill={c.panelBg} stroke={c.borderLight} strokeWidth={1} />
            <Text {...N} text={t(tile.name)} x={10} y={12} fontSize={14} fontStyle="bold" fill={c.textPrimary} />
            <Text {...N} text={t(tile.on ? 'buildings.tileRunning' : 'buildings.tileStopped')} x={10} y={36} fontSize={12} fontStyle="bold" fill={colour} />
            <Rect {...N} x={10} y={66} width={46} height={24} cornerRadius={12} fill={tile.on ? kOn : c.statusOff} />
            <Circle {...N} x={tile.on ? 44 : 22} y={78} radius={9} fill="#ffffff" />
          </Group>
        );
      })}
    </SamplePanel>
  );
}
