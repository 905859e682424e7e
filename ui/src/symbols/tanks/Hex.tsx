// A plate heat exchanger: navy frame, amber plates, bolts around the frame; it shows no value.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './nodeProps';

export function Hex({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const titleH = 18;
  const frameY = titleH;
  const frameH = Math.max(1, h - titleH);
  const plates = 7;
  const inner = w * 0.64;
  const plateW = inner / (plates * 1.6);
  const bolts = [0.12, 0.35, 0.65, 0.88];
  return (
    <Group listening={false}>
      <Text {...N} name="hex-title" text="HEX" width={w} align="center" fontSize={14} fontStyle="bold" fill="#fbbf24" />
      <Rect {...N} y={frameY} width={w} height={frameH} cornerRadius={4} fill="#1e3a8a" stroke="#172554" strokeWidth={2} />
      {Array.from({ length: plates }, (_, i) => (
        <Rect {...N} key={i} x={w * 0.18 + i * plateW * 1.6} y={frameY + frameH * 0.08} width={plateW} height={frameH * 0.84} cornerRadius={1} fill="#fbbf24" stroke="#b45309" strokeWidth={0.5} />
      ))}
      {bolts.flatMap((f) => [
        <Circle {...N} key={`t${f}`} x={w * 0.07} y={frameY + frameH * f} radius={3} fill="#cbd5e1" />,
        <Circle {...N} key={`b${f}`} x={w * 0.93} y={frameY + frameH * f} radius={3} fill="#cbd5e1" />,
      ])}
    </Group>
  );
}
