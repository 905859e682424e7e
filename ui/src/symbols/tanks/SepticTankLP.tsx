// A three-chamber septic tank below ground level; fixed water heights, no live value.
import { Group, Line, Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { septicTitleFont } from './tankRules';

const kChambers = [
  { key: 'tanks.septicInflowChamber', colour: '#854d0e', water: 0.8 },
  { key: 'tanks.septicAerationChamber', colour: '#065f46', water: 0.7 },
  { key: 'tanks.septicDischargeChamber', colour: '#1e40af', water: 0.6 },
] as const;

export function SepticTankLP({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h, theme, effectiveLabel } = inputs;
  const colours = getThemeColors(theme);
  const font = septicTitleFont(w);
  const ground = font + 16;
  const bodyX = 20;
  const bodyW = Math.max(1, w - 40);
  const bodyH = Math.max(1, h - ground - 4);
  const chamberW = bodyW / 3;
  return (
    <Group listening={false}>
      <Text {...N} name="septic-title" text={effectiveLabel ?? t('tanks.septicTitle')} width={w} align="center" fontSize={font} fontStyle="bold" fill="#a3e635" />
      <Line {...N} points={[0, ground, w, ground]} stroke="#a16207" strokeWidth={2} dash={[6, 4]} />
      <Text {...N} text="G.L" x={w - 30} y={ground - 12} fontSize={10} fill={colours.textSecondary} />
      <Rect {...N} x={bodyX} y={ground} width={bodyW} height={bodyH} fill={colours.tankBody} stroke={colours.tankStroke} strokeWidth={2} />
      {kChambers.map((c, i) => {
        const x = bodyX + i * chamberW;
        const waterH = bodyH * c.water;
        return (
          <Group key={c.key}>
            <Rect {...N} x={x + 2} y={ground + bodyH - waterH} width={chamberW - 4} height={waterH - 2} fill={c.colour} opacity={0.85} />
            {i > 0 && <Line {...N} points={[x, ground, x, ground + bodyH]} stroke={colours.tankStroke} strokeWidth={2} />}
            <Text {...N} text={t(c.key)} x={x} y={ground + 6} width={chamberW} align="center" fontSize={11} fontStyle="bold" fill={colours.textPrimary} />
          </Group>
        );
      })}
      <Line {...N} points={[0, ground + 14, bodyX, ground + 14]} stroke={colours.metalLight} strokeWidth={4} />
      <Text {...N} text={t('tanks.septicInlet')} x={0} y={ground + 18} fontSize={9} fill={colours.textSecondary} />
      <Line {...N} points={[w - bodyX, ground + 24, w, ground + 24]} stroke={colours.metalLight} strokeWidth={4} />
      <Text {...N} text={t('tanks.septicOutlet')} x={w - bodyX} y={ground + 28} fontSize={9} fill={colours.textSecondary} />
    </Group>
  );
}
