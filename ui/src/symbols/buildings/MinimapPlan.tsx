// The schematic parking plan drawn when a minimap has no picture (or its picture fails to load).
import { Group, Line, Rect } from 'react-konva';

import { N } from './nodeProps';

export function MinimapPlan({ x, y, w, h, light }: { x: number; y: number; w: number; h: number; light: boolean }) {
  const line = light ? '#94a3b8' : '#475569';
  const bays = 8;
  const bayW = w / bays;
  return (
    <Group x={x} y={y} name="minimap-plan" listening={false}>
      <Rect {...N} width={w} height={h} fill={light ? '#e2e8f0' : '#1e293b'} stroke={line} strokeWidth={1.5} />
      <Rect {...N} y={h * 0.4} width={w} height={h * 0.2} fill={light ? '#cbd5e1' : '#334155'} />
      <Line {...N} points={[0, h * 0.5, w, h * 0.5]} stroke={light ? '#f8fafc' : '#64748b'} strokeWidth={1} dash={[8, 6]} />
      {Array.from({ length: bays + 1 }, (_, i) => (
        <Line {...N} key={`t${i}`} points={[i * bayW, 0, i * bayW, h * 0.4]} stroke={line} strokeWidth={1} />
      ))}
      {Array.from({ length: bays + 1 }, (_, i) => (
        <Line {...N} key={`b${i}`} points={[i * bayW, h * 0.6, i * bayW, h]} stroke={line} strokeWidth={1} />
      ))}
      <Rect {...N} x={w * 0.44} y={h * 0.82} width={w * 0.12} height={h * 0.18} fill={light ? '#f1f5f9' : '#0f172a'} stroke={line} strokeWidth={1} />
    </Group>
  );
}
