// A louvred white weather screen on its post.
import { Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';

const kNode = { shadowForStrokeEnabled: false, perfectDrawEnabled: false, listening: false } as const;

export function SymbolStevensonScreen({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const boxX = w * 0.1;
  const boxW = w * 0.8;
  const boxY = h * 0.08;
  const boxH = h * 0.45;
  const louvres = Array.from({ length: 6 }, (_, i) => boxY + h * 0.06 + (i * (boxH - h * 0.08)) / 5);
  return (
    <Group>
      <Rect {...kNode} name="screen-post" x={w * 0.45} y={boxY + boxH} width={w * 0.1} height={h - boxY - boxH} fill="#94a3b8" stroke="#64748b" strokeWidth={1} />
      <Rect {...kNode} name="screen-foot" x={w * 0.3} y={h - h * 0.03} width={w * 0.4} height={h * 0.03} fill="#64748b" />
      <Line {...kNode} name="screen-roof" points={[0, boxY + 2, w / 2, 0, w, boxY + 2]} closed fill="#e2e8f0" stroke="#64748b" strokeWidth={1.5} />
      <Rect {...kNode} name="screen-box" x={boxX} y={boxY} width={boxW} height={boxH} fill="#f8fafc" stroke="#64748b" strokeWidth={1.5} />
      {louvres.map((y, i) => (
        <Line {...kNode} key={i} name="screen-louvre" points={[boxX + 3, y, boxX + boxW - 3, y + h * 0.03]} stroke="#94a3b8" strokeWidth={1.5} />
      ))}
    </Group>
  );
}
