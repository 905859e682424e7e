// A fire-water tank: the body filling 70 % of its height at the level, a red level column beside
// it, a badge with the level and the fittings FDC, SP and the fire pump connection.
import { Group, Line, Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { fireWaterFont, levelTag, waterFill } from './tankRules';

export function FireWaterTankLP({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h, comp, theme } = inputs;
  const colours = getThemeColors(theme);
  const column = 14;
  const bodyX = column + 8;
  const bodyW = Math.max(1, w - bodyX);
  const bodyY = h * 0.14;
  const bodyH = h * 0.76;
  const waterH = h * 0.7;
  const waterTop = bodyY + bodyH - waterH;
  const fill = waterFill(inputs.val, waterTop, waterH);
  const tag = levelTag(comp);
  const font = fireWaterFont(w);
  const fitting = (x: number, title: string, name: string) => (
    <Group key={name} name={name}>
      <Rect {...N} x={x} y={bodyY - 10} width={12} height={10} fill={colours.metalDark} />
      <Text {...N} text={title} x={x - 30} y={bodyY - 24} width={72} align="center" fontSize={10} fontStyle="bold" fill="#ef4444" wrap="none" />
    </Group>
  );
  return (
    <Group listening={false}>
      <Rect {...N} x={2} y={waterTop} width={column - 4} height={waterH} fill={colours.panelBgAlt} stroke="#ef4444" strokeWidth={1} />
      <Rect {...N} name="fire-column dynamic-water-fill" tagId={tag} bodyY={waterTop} bodyHeight={waterH} x={3} y={fill.fillY} width={column - 6} height={fill.fillHeight} fill="#ef4444" />
      <Rect {...N} x={bodyX} y={bodyY} width={bodyW} height={bodyH} cornerRadius={6} fill={colours.tankBody} stroke={colours.tankStroke} strokeWidth={2} />
      <Rect {...N} name="tank-water dynamic-water-fill" tagId={tag} bodyY={waterTop} bodyHeight={waterH} x={bodyX + 3} y={fill.fillY} width={bodyW - 6} height={fill.fillHeight} fill={colours.waterFill} />
      <Line {...N} name="tank-surface dynamic-water-surface" tagId={tag} bodyY={waterTop} bodyHeight={waterH} x={bodyX + 3} y={fill.fillY} points={[0, 0, bodyW - 6, 0]} stroke="#7dd3fc" strokeWidth={2} />
      {fitting(bodyX + bodyW * 0.15, 'FDC', 'fitting-fdc')}
      {fitting(bodyX + bodyW * 0.5, 'SP', 'fitting-sp')}
      <Rect {...N} x={bodyX + bodyW - 12} y={bodyY + bodyH - 6} width={12} height={12} fill={colours.metalDark} />
      <Text {...N} name="fitting-pump" text={t('tanks.firePumpConnection')} x={bodyX} y={bodyY + bodyH + 4} width={bodyW} align="right" fontSize={10} fill={colours.textSecondary} wrap="none" />
      <Rect {...N} x={bodyX + bodyW * 0.1} y={bodyY + bodyH * 0.3} width={bodyW * 0.8} height={font * 1.4} cornerRadius={6} fill={colours.badgeBg} />
      <Text {...N} name="tank-text dynamic-water-text" tagId={tag} bodyY={waterTop} bodyHeight={waterH} text={fill.text} x={bodyX} y={bodyY + bodyH * 0.3} width={bodyW} height={font * 1.4} align="center" verticalAlign="middle" fontSize={font} fontStyle="bold" fill={colours.textPrimary} wrap="none" />
    </Group>
  );
}
