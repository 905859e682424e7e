// The pipe being drawn: its points, the dashed segment to the pointer, the markers and the
// alignment guide through the last point.
import { Circle, Group, Line, Text } from 'react-konva';

import { useI18n } from '../../../i18n/I18nProvider';
import { alignmentGuides, kPortColour, snapPoint } from './pipeToolRules';
import { usePipeTool } from './pipeToolStore';

const kGuide = 'rgba(59, 130, 246, 0.15)';

export function PipeToolPreview({ canvas }: { canvas: { width: number; height: number } }) {
  const { t } = useI18n();
  const { points, pointer, shift, colour, size, orthogonal } = usePipeTool();
  const last = points[points.length - 1];
  const aim = pointer && last ? snapPoint(last, pointer, orthogonal, shift) : pointer;
  const guides = alignmentGuides(last, pointer);
  const first = points[0];
  return (
    <Group name="pipe-preview" listening={false}>
      {last && guides.vertical && <Line points={[last.x, 0, last.x, canvas.height]} stroke={kGuide} strokeWidth={1} dash={[4, 6]} />}
      {last && guides.horizontal && <Line points={[0, last.y, canvas.width, last.y]} stroke={kGuide} strokeWidth={1} dash={[4, 6]} />}
      {points.length >= 2 && <Line name="pipe-preview-line" points={points.flatMap((p) => [p.x, p.y])} stroke={colour} strokeWidth={size} opacity={0.8} />}
      {last && aim && <Line name="pipe-preview-aim" points={[last.x, last.y, aim.x, aim.y]} stroke={colour} strokeWidth={size} dash={[12, 8]} opacity={0.5} />}
      {points.map((p, i) => (
        <Circle key={`cap${i}`} x={p.x} y={p.y} radius={size / 2} fill={colour} opacity={0.8} />
      ))}
      {points.map((p, i) => (
        <Circle key={`mark${i}`} name="pipe-preview-point" x={p.x} y={p.y} radius={3} fill={i === 0 ? kPortColour : '#ffffff'} stroke={i === 0 ? undefined : '#3b82f6'} strokeWidth={1} />
      ))}
      {first && <Text text={t('pipes.start')} x={first.x + 8} y={first.y - 20} fontSize={12} fontStyle="bold" fill={kPortColour} />}
      {aim && <Circle name="pipe-preview-pointer" x={aim.x} y={aim.y} radius={5} stroke="#3b82f6" strokeWidth={1.5} fill="rgba(59, 130, 246, 0.3)" />}
    </Group>
  );
}
