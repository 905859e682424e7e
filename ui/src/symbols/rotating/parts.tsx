// Small parts every rotating drawing shares: the status lamp and the caption.
import { Circle, Text } from 'react-konva';

export const kOff = { perfectDrawEnabled: false, shadowForStrokeEnabled: false } as const;

export function StatusLamp({ x, y, r, fill }: { x: number; y: number; r: number; fill: string }) {
  return <Circle name="status-lamp" x={x} y={y} radius={r} fill={fill} stroke="#ffffff" strokeWidth={1.5} {...kOff} listening={false} />;
}

export function Caption({ text, w, y, fontSize, fill, bold = false }: { text: string | undefined; w: number; y: number; fontSize: number; fill: string; bold?: boolean }) {
  if (!text) return null;
  return <Text name="symbol-caption" text={text} x={0} y={y} width={w} align="center" fontSize={fontSize} fontStyle={bold ? 'bold' : 'normal'} fill={fill} {...kOff} listening={false} />;
}
