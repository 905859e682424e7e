// A temperature control valve with its actuator, green while open (> 0), slate while closed.
import { Circle, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './nodeProps';
import { kTcvClosed, kTcvOpen, valveOpen } from './tankRules';

export function TCV({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const c = valveOpen(inputs.val) ? kTcvOpen : kTcvClosed;
  const bodyY = h * 0.55;
  const half = h * 0.2;
  return (
    <Group listening={false}>
      <Rect {...N} x={w * 0.2} y={0} width={w * 0.6} height={h * 0.22} cornerRadius={h * 0.05} fill={c.darker} stroke={c.dark} strokeWidth={1} />
      <Rect {...N} x={w * 0.28} y={h * 0.04} width={w * 0.44} height={h * 0.06} fill={c.light} opacity={0.6} />
      <Circle {...N} name="tcv-indicator" x={w * 0.7} y={h * 0.15} radius={Math.max(2, w * 0.05)} fill={c.indicator} />
      <Rect {...N} x={w * 0.46} y={h * 0.22} width={w * 0.08} height={bodyY - h * 0.22} fill={c.dark} />
      <Line {...N} name="tcv-body" points={[0, bodyY - half, w / 2, bodyY, 0, bodyY + half]} closed fill={c.body} stroke={c.dark} strokeWidth={1} />
      <Line {...N} points={[w, bodyY - half, w / 2, bodyY, w, bodyY + half]} closed fill={c.body} stroke={c.dark} strokeWidth={1} />
      <Line {...N} points={[w * 0.05, bodyY - half * 0.6, w * 0.3, bodyY - half * 0.2]} stroke={c.light} strokeWidth={1.5} />
      <Circle {...N} x={w / 2} y={bodyY} radius={Math.max(2, w * 0.06)} fill={c.darker} />
    </Group>
  );
}
