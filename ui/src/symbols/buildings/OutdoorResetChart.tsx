// The outdoor reset chart: the supply temperature held at y1 below outdoor x1, falling to y2 at x2
// and held there, with the four values on badges.
import { Group, Line, Rect, Text } from 'react-konva';

import { useEditSelection } from '../../canvas/editor/editSelection';
import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { resetLine, resetValues } from './chartRules';
import { N } from './nodeProps';

function Badge({ x, y, text, fill, fontSize }: { x: number; y: number; text: string; fill: string; fontSize: number }) {
  const width = text.length * fontSize * 0.62 + 10;
  const height = fontSize + 6;
  return (
    <Group x={x - width / 2} y={y} name="reset-badge">
      <Rect {...N} width={width} height={height} cornerRadius={3} fill={fill} />
      <Text {...N} text={text} width={width} height={height} align="center" verticalAlign="middle" fontSize={fontSize} fontStyle="bold" fill="#000000" wrap="none" />
    </Group>
  );
}

export function OutdoorResetChart({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const w = Math.max(200, inputs.w);
  const h = Math.max(150, inputs.h);
  const comp = inputs.comp as { id?: unknown; type?: unknown; tags?: Record<string, unknown> | null; style?: Record<string, unknown> | null };
  const selected = useEditSelection((s) => inputs.isEditMode && s.selected.includes(String(comp.id)));
  const type = typeof comp.type === 'string' ? comp.type : 'OutdoorResetChart';
  const size = Number(comp.style?.fontSize);
  const fontSize = Number.isFinite(size) && size > 0 ? size : 12;
  const v = resetValues(comp.tags, (id) => inputs.getVal(type, id));
  const plot = { left: 20, top: 34, width: w - 40, height: h - 34 - (fontSize + 22) };
  const line = resetLine(v, plot);
  const bottom = plot.top + plot.height;
  const label = (n: number) => `${n} °C`;
  return (
    <Group listening={false}>
      <Rect {...N} name="reset-panel" width={w} height={h} fill="#000000" stroke={selected ? '#0ea5e9' : '#00ffff'} strokeWidth={selected ? 3 : 1} />
      <Text {...N} name="reset-title" text={t('buildings.resetTitle')} x={10} y={8} fontSize={14} fontStyle="bold" fill="#00ffff" />
      {[0, 1, 2, 3, 4, 5].map((i) => (
        <Line {...N} key={`gx${i}`} points={[plot.left + (plot.width * i) / 5, plot.top, plot.left + (plot.width * i) / 5, bottom]} stroke="#1f2937" strokeWidth={1} />
      ))}
      {[0, 1, 2, 3, 4].map((i) => (
        <Line {...N} key={`gy${i}`} points={[plot.left, plot.top + (plot.height * i) / 4, plot.left + plot.width, plot.top + (plot.height * i) / 4]} stroke="#1f2937" strokeWidth={1} />
      ))}
      <Line {...N} points={[line.px1, line.py1, line.px1, bottom]} stroke="#9ca3af" strokeWidth={1} dash={[2, 3]} />
      <Line {...N} points={[line.px2, line.py2, line.px2, bottom]} stroke="#9ca3af" strokeWidth={1} dash={[2, 3]} />
      <Line {...N} name="reset-line" points={line.points} stroke="#f4a261" strokeWidth={2} lineJoin="round" />
      <Badge x={line.px1 - 34} y={line.py1 - fontSize - 12} text={label(v.y1)} fill="#ffe066" fontSize={fontSize} />
      <Badge x={line.px2 + 34} y={line.py2 + 6} text={label(v.y2)} fill="#ffe066" fontSize={fontSize} />
      <Badge x={line.px1} y={bottom + 4} text={label(v.x1)} fill="#ffcc00" fontSize={fontSize} />
      <Badge x={line.px2} y={bottom + 4} text={label(v.x2)} fill="#ffcc00" fontSize={fontSize} />
    </Group>
  );
}
