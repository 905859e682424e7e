// A themed water tank: water to 80 % of its height at the clamped level, a badge with the level
// to one decimal and a scale whose tick label lights near the level.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { kScaleNear, kScaleTicks, levelTag, scaleTickLit, styleText, waterFill, waterTankFont } from './tankRules';

const kScaleW = 28;

export function WaterTank({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, theme } = inputs;
  const colours = getThemeColors(theme);
  const level = inputs.lvl ?? inputs.val;
  const x = kScaleW;
  const bodyW = Math.max(1, w - kScaleW);
  const top = h * 0.1;
  const waterH = h * 0.8;
  const fill = waterFill(level, top, waterH);
  const tag = levelTag(comp);
  const font = waterTankFont(h);
  const badgeW = Math.min(bodyW - 8, font * 3.6);
  const textColour = styleText(comp, 'textColor') ?? colours.textPrimary;
  return (
    <Group listening={false}>
      <Rect {...N} x={x} width={bodyW} height={h} cornerRadius={4} fill={colours.tankBody} stroke={colours.tankStroke} strokeWidth={2} />
      <Rect {...N} name="tank-water dynamic-water-fill" tagId={tag} bodyY={top} bodyHeight={waterH} x={x + 2} y={fill.fillY} width={bodyW - 4} height={fill.fillHeight} fill={colours.waterFill} />
      <Line {...N} name="tank-surface dynamic-water-surface" tagId={tag} bodyY={top} bodyHeight={waterH} x={x + 2} y={fill.fillY} points={[0, 0, bodyW - 4, 0]} stroke="#7dd3fc" strokeWidth={2} opacity={fill.level > 0 ? 0.9 : 0} />
      {kScaleTicks.map((tick) => {
        const y = top + waterH * (1 - tick / 100);
        return (
          <Group key={tick}>
            <Line {...N} points={[kScaleW - 6, y, kScaleW, y]} stroke={colours.textMuted} strokeWidth={1} />
            <Text {...N} name="tank-tick" text={String(tick)} x={0} y={y - 5} width={kScaleW - 8} align="right" fontSize={10} fill={scaleTickLit(tick, level) ? kScaleNear : colours.textSecondary} />
          </Group>
        );
      })}
      <Rect {...N} x={x + (bodyW - badgeW) / 2} y={h / 2 - font * 0.7} width={badgeW} height={font * 1.4} cornerRadius={6} fill={colours.badgeBg} />
      <Text {...N} name="tank-text dynamic-water-text" tagId={tag} bodyY={top} bodyHeight={waterH} text={fill.text} x={x} y={h / 2 - font * 0.7} width={bodyW} height={font * 1.4} align="center" verticalAlign="middle" fontSize={font} fontStyle="bold" fill={textColour} wrap="none" />
    </Group>
  );
}
