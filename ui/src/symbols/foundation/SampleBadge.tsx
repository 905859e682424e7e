// The canvas form of the shared sample mark: a dashed chip with the mark's text, set beside figures
// that are examples, not readings of the plant.
import { Group, Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';

export function SampleBadge({ x, y, colour, fontSize = 9 }: { x: number; y: number; colour: string; fontSize?: number }) {
  const { t } = useI18n();
  const text = t('kit.sampleMark');
  const width = text.length * fontSize * 0.95 + 8;
  const height = fontSize + 4;
  return (
    <Group x={x} y={y} name="sample-mark" listening={false}>
      <Rect width={width} height={height} cornerRadius={3} stroke={colour} strokeWidth={1} dash={[3, 2]} opacity={0.75} perfectDrawEnabled={false} shadowForStrokeEnabled={false} />
      <Text text={text} width={width} height={height} align="center" verticalAlign="middle" fontSize={fontSize} fill={colour} opacity={0.75} perfectDrawEnabled={false} />
    </Group>
  );
}
