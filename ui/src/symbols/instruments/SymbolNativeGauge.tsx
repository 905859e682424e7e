// A round dial gauge: face, five ticks, three scale numbers, the needle, the value badge, the
// unit and the title.
import { Circle, Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { gaugeRange, gaugeTitle, gaugeUnit, gaugeValue, kTickFractions, needleAngle, scaleNumbers } from './gaugeRules';

const kNode = { shadowForStrokeEnabled: false, perfectDrawEnabled: false, listening: false } as const;

// 0° up, clockwise, in radians on the canvas.
function polar(cx: number, cy: number, r: number, deg: number): [number, number] {
  const a = (deg * Math.PI) / 180;
  return [cx + r * Math.sin(a), cy - r * Math.cos(a)];
}

export function SymbolNativeGauge({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, theme } = inputs;
  const colours = getThemeColors(theme);
  const light = theme === 'light';
  const cx = w / 2;
  const cy = h / 2;
  const r = Math.max(4, Math.min(w, h) / 2 - 4);
  const range = gaugeRange(comp);
  const angle = needleAngle(inputs.val, range);
  const numbers = scaleNumbers(range);
  const badgeSize = Math.max(10, 0.25 * r);
  const unitSize = Math.max(8, 0.15 * r);
  const titleSize = Math.max(8, 0.14 * r);
  const valueText = gaugeValue(inputs.val).toFixed(1);
  const labelDeg = [-120, 0, 120];
  return (
    <Group>
      <Circle {...kNode} name="gauge-dial" x={cx} y={cy} radius={r} fill={light ? '#ffffff' : '#0f172a'} stroke="#94a3b8" strokeWidth={2} />
      <Circle {...kNode} name="gauge-face" x={cx} y={cy} radius={r * 0.9} fill={light ? '#f8fafc' : '#1e293b'} />
      {kTickFractions.map((f) => {
        const deg = -120 + 240 * f;
        const [x1, y1] = polar(cx, cy, r * 0.9, deg);
        const [x2, y2] = polar(cx, cy, r * 0.75, deg);
        return <Line {...kNode} key={f} name="gauge-tick" points={[x1, y1, x2, y2]} stroke={colours.textSecondary} strokeWidth={2} />;
      })}
      {numbers.map((text, i) => {
        const [x, y] = polar(cx, cy, r * 0.6, labelDeg[i]!);
        return <Text {...kNode} key={i} name="gauge-number" text={text} x={x - 20} y={y - 5} width={40} align="center" fontSize={10} fill={colours.textSecondary} />;
      })}
      <Text {...kNode} name="gauge-title" text={gaugeTitle(comp.label)} x={cx - r} y={cy - r * 0.42} width={2 * r} align="center" fontSize={titleSize} fill={colours.textMuted} />
      <Group {...kNode} name="gauge-needle" x={cx} y={cy} rotation={angle}>
        <Line {...kNode} points={[-2.5, 0, 0, -r * 0.78, 2.5, 0]} closed fill="#ef4444" stroke="#ef4444" strokeWidth={1} />
      </Group>
      <Circle {...kNode} name="gauge-hub" x={cx} y={cy} radius={Math.max(3, r * 0.08)} fill="#94a3b8" stroke="#475569" strokeWidth={1} />
      <Rect {...kNode} name="gauge-badge" x={cx - r * 0.4} y={cy + r * 0.28} width={r * 0.8} height={badgeSize * 1.4} cornerRadius={3} fill={colours.badgeBg} />
      <Text {...kNode} name="gauge-value" text={valueText} x={cx - r * 0.4} y={cy + r * 0.28} width={r * 0.8} height={badgeSize * 1.4} align="center" verticalAlign="middle" fontSize={badgeSize} fontStyle="bold" fill={colours.accent} />
      <Text {...kNode} name="gauge-unit" text={gaugeUnit(comp.unit)} x={cx - r} y={cy + r * 0.28 + badgeSize * 1.5} width={2 * r} align="center" fontSize={unitSize} fill={colours.textSecondary} />
    </Group>
  );
}
