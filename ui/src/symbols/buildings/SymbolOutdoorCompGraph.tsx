// The outdoor compensation curve: supply temperature against outdoor temperature, with a marker and
// readout at the current outdoor temperature placed on the curve as drawn.
import { Circle, Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { compOutdoor, compReadout, compSetpoint, kCompCurve } from './chartRules';
import { N } from './nodeProps';

const kSupplySteps = [80, 66.25, 52.5, 38.75, 25];
const kOutdoorSteps = [-20, -10, 0, 10, 20];

export function SymbolOutdoorCompGraph({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h, theme } = inputs;
  const c = getThemeColors(theme);
  const plot = { left: 44, top: 34, width: Math.max(1, w - 60), height: Math.max(1, h - 70) };
  const px = (x: number) => plot.left + ((x + 20) / 40) * plot.width;
  const py = (y: number) => plot.top + ((80 - y) / 55) * plot.height;
  const outdoor = compOutdoor(inputs.val);
  const setpoint = compSetpoint(outdoor);
  const markerX = px(Math.min(20, Math.max(-20, outdoor)));
  const markerY = py(setpoint);
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={8} fill={c.cardBg} stroke={c.border} strokeWidth={1} />
      <Text {...N} name="comp-title" text={inputs.effectiveLabel ?? t('buildings.compTitle')} x={10} y={8} width={w - 70} fontSize={12} fontStyle="bold" fill={c.textPrimary} wrap="none" ellipsis />
      <Rect {...N} x={w - 50} y={6} width={40} height={18} cornerRadius={4} fill={c.accentBg} stroke={c.accent} strokeWidth={1} />
      <Text {...N} text={t('buildings.compSetting')} x={w - 50} y={6} width={40} height={18} align="center" verticalAlign="middle" fontSize={10} fill={c.accent} />
      {kSupplySteps.map((v) => (
        <Group key={`y${v}`}>
          <Line {...N} points={[plot.left, py(v), plot.left + plot.width, py(v)]} stroke={c.borderLight} strokeWidth={0.5} />
          <Text {...N} text={`${Math.round(v)}°`} x={plot.left - 30} y={py(v) - 5} width={26} align="right" fontSize={9} fill={c.textSecondary} />
        </Group>
      ))}
      {kOutdoorSteps.map((v) => (
        <Group key={`x${v}`}>
          <Line {...N} points={[px(v), plot.top, px(v), plot.top + plot.height]} stroke={c.borderLight} strokeWidth={0.5} />
          <Text {...N} text={`${v}°`} x={px(v) - 15} y={plot.top + plot.height + 3} width={30} align="center" fontSize={9} fill={c.textSecondary} />
        </Group>
      ))}
      <Text {...N} text={t('buildings.compSupplyAxis')} x={4} y={plot.top + plot.height / 2 + 30} rotation={-90} fontSize={9} fill={c.textMuted} />
      <Text {...N} text={t('buildings.compOutdoorAxis')} x={plot.left} y={h - 14} width={plot.width} align="center" fontSize={9} fill={c.textMuted} />
      <Line {...N} name="comp-curve" points={kCompCurve.flatMap(([x, y]) => [px(x), py(y)])} tension={0.3} stroke="#f97316" strokeWidth={2} lineCap="round" />
      <Circle {...N} name="comp-marker" x={markerX} y={markerY} radius={5} fill="#ffffff" stroke="#f97316" strokeWidth={2} />
      <Text {...N} name="comp-readout" text={compReadout(outdoor, setpoint)} x={Math.min(markerX + 8, w - 110)} y={Math.max(plot.top, markerY - 18)} width={100} fontSize={10} fontStyle="bold" fill={c.textPrimary} wrap="none" />
    </Group>
  );
}
