// The reducer: wide section, cone and narrow section, each outlined, under one sheen band.
import { Line } from 'react-konva';

import { pipeColourOf, reducerScale, reducerShape } from '../../canvas/model/pipeGeometry';

export function PipeReducer({ w, h, comp }: { w: number; h: number; comp: Record<string, unknown> }) {
  const colour = pipeColourOf(comp);
  const shape = reducerShape(w, h, reducerScale(comp.style as Record<string, unknown> | undefined, w, h));
  return (
    <>
      {shape.sections.map((points, i) => (
        <Line key={i} name="reducer-section" points={points} closed fill={colour} stroke="rgba(0,0,0,0.5)" strokeWidth={1} listening={false} />
      ))}
      <Line name="reducer-sheen" points={shape.sheen} closed fill="rgba(255,255,255,0.4)" listening={false} />
    </>
  );
}
