// The dashboard's title plate: cut top corners, a base line in the colour, a red dot and two bars.
import { Circle, Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { overrideColour } from './blockRules';
import { N } from './nodeProps';

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

export function DashboardTitle({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h, theme } = inputs;
  const comp = inputs.comp as { text?: unknown; label?: unknown; color?: unknown; style?: Record<string, unknown> | null };
  const style = comp.style ?? {};
  const light = theme === 'light';
  const colour = overrideColour(comp) ?? (light ? '#3b82f6' : '#60a5fa');
  const cut = Math.min(10, w / 2, h / 2);
  const plateH = Math.max(0, h - 4);
  const size = Number(style.fontSize);
  const fontSize = Number.isFinite(size) && size > 0 ? size : 0.45 * h;
  const align = style.textAlign === 'left' || style.textAlign === 'right' ? style.textAlign : 'center';
  return (
    <Group listening={false}>
      <Line {...N} name="title-plate" points={[cut, 0, w - cut, 0, w, cut, w, plateH, 0, plateH, 0, cut]} closed fill={light ? 'rgba(255,255,255,0.3)' : 'rgba(30,41,59,0.5)'} stroke={colour} strokeWidth={1} />
      <Rect {...N} name="title-base" y={h - 4} width={w} height={4} fill={colour} />
      <Rect {...N} y={h - 2.5} width={w} height={1} fill="#ffffff" opacity={0.6} />
      <Circle {...N} name="title-dot" x={12} y={h - 12} radius={3} fill={light ? '#ef4444' : '#f87171'} />
      <Rect {...N} x={w - 34} y={h - 13} width={10} height={3} fill={colour} />
      <Rect {...N} x={w - 20} y={h - 13} width={10} height={3} fill={colour} />
      <Text
        {...N}
        name="title-text"
        text={str(comp.text) ?? str(comp.label) ?? t('buildings.titleDefault')}
        x={40}
        width={Math.max(0, w - 80)}
        height={plateH}
        align={align}
        verticalAlign="middle"
        fontSize={fontSize}
        fontStyle="bold"
        fontFamily={str(style.fontFamily) ?? "'Inter', 'Noto Sans KR', sans-serif"}
        fill={light ? '#0f172a' : '#f8fafc'}
        wrap="none"
        ellipsis
      />
    </Group>
  );
}
