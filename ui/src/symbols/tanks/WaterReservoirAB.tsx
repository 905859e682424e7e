// One reservoir or the two side by side, A and B: water to 65 % of the height at each level, a
// level switch tag and, unless switched off, a badge with the level.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { reservoirLabel, reservoirTanks, styleText, waterFill } from './tankRules';

export function WaterReservoirAB({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, theme } = inputs;
  const colours = getThemeColors(theme);
  const tanks = reservoirTanks(comp, inputs.val, inputs.val2);
  const gap = tanks.length > 1 ? 10 : 0;
  const tankW = (w - gap) / tanks.length;
  const waterH = h * 0.65;
  const top = h - 8 - waterH;
  const captionColour = styleText(comp, 'textColor') ?? colours.textSecondary;
  return (
    <Group listening={false}>
      {tanks.map((tank, i) => {
        const x = i * (tankW + gap);
        const fill = waterFill(tank.level, top, waterH);
        const label = reservoirLabel(comp, tankW);
        return (
          <Group key={tank.key} name={`reservoir-${tank.key}`}>
            <Rect {...N} x={x} y={h * 0.12} width={tankW} height={h * 0.88} cornerRadius={6} fill={colours.tankBody} stroke={colours.tankStroke} strokeWidth={2} />
            <Rect {...N} name="tank-water dynamic-water-fill" tagId={tank.tag} bodyY={top} bodyHeight={waterH} x={x + 3} y={fill.fillY} width={tankW - 6} height={fill.fillHeight} fill={colours.waterFill} />
            <Line {...N} name="tank-surface dynamic-water-surface" tagId={tank.tag} bodyY={top} bodyHeight={waterH} x={x + 3} y={fill.fillY} points={[0, 0, tankW - 6, 0]} stroke="#7dd3fc" strokeWidth={2} opacity={0.9} />
            <Line {...N} points={[x + tankW - 14, top, x + tankW - 14, top + waterH]} stroke={colours.textMuted} strokeWidth={1} dash={[3, 3]} />
            <Rect {...N} x={x + tankW - 40} y={top - 18} width={34} height={14} cornerRadius={3} fill={colours.badgeBg} />
            <Text {...N} name="reservoir-switch" text={tank.switchTag} x={x + tankW - 40} y={top - 18} width={34} height={14} align="center" verticalAlign="middle" fontSize={9} fontStyle="bold" fill={captionColour} />
            {label.shown && (
              <>
                <Rect {...N} x={x + tankW * 0.15} y={h * 0.12 + waterH * 0.4} width={tankW * 0.7} height={label.fontSize * 1.4} cornerRadius={6} fill={colours.badgeBg} />
                <Text {...N} name="tank-text dynamic-water-text" tagId={tank.tag} bodyY={top} bodyHeight={waterH} text={fill.text} x={x} y={h * 0.12 + waterH * 0.4} width={tankW} height={label.fontSize * 1.4} align="center" verticalAlign="middle" fontSize={label.fontSize} fontStyle="bold" fill={label.colour} wrap="none" />
              </>
            )}
          </Group>
        );
      })}
    </Group>
  );
}
