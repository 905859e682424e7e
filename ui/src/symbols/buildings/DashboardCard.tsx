// A dashboard panel. An opaque card takes the pointer over its whole box; a see-through one only on
// its edges, so that what lies below it stays clickable and the card can still be grabbed.
import { Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { CardFrame } from './CardFrame';
import { cardLook, edgeStrips, type CardRecord } from './cardRules';

export function DashboardCard({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = cardLook(inputs.comp as CardRecord, inputs.theme);
  const hits = look.transparent ? edgeStrips(w, h, look.strokeWidth) : [{ x: 0, y: 0, width: w, height: h }];
  return (
    <Group>
      <CardFrame look={look} w={w} h={h} />
      {hits.map((s, i) => (
        <Rect key={i} name="card-hit" x={s.x} y={s.y} width={s.width} height={s.height} fill="transparent" perfectDrawEnabled={false} />
      ))}
    </Group>
  );
}
