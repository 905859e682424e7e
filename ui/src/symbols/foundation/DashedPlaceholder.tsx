// The dashed box an image symbol shows before it has anything to show.
import { Rect, Text } from 'react-konva';

export function DashedPlaceholder({ w, h, text, fontSize }: { w: number; h: number; text: string; fontSize: number }) {
  return (
    <>
      <Rect width={w} height={h} fill="#1e293b" stroke="#475569" strokeWidth={1} dash={[8, 4]} cornerRadius={4} name="symbol-placeholder" />
      <Text text={text} width={w} height={h} align="center" verticalAlign="middle" fontSize={fontSize} fill="#94a3b8" listening={false} />
    </>
  );
}
