// The bridge: the crossing pipe's stubs, then the run with its hop over them, shaded from the
// colour lightened and darkened.
import { Path } from 'react-konva';

import { bridgeShape, pipeColourOf, pipeSizeOf } from '../../canvas/model/pipeGeometry';
import { bridgeShades } from './bridgeColour';

export function PipeBridge({ w, h, comp }: { w: number; h: number; comp: Record<string, unknown> }) {
  const t = pipeSizeOf('PipeBridge', comp.style as Record<string, unknown> | undefined, w, h);
  const shape = bridgeShape(w, h, t);
  const shades = bridgeShades(pipeColourOf(comp));
  const pipe = (d: string, part: string) => [
    <Path key={`${part}-edge`} name={`bridge-${part}`} data={d} stroke={shades.dark} strokeWidth={t} lineCap="butt" listening={false} />,
    <Path key={`${part}-body`} data={d} stroke={shades.base} strokeWidth={0.7 * t} lineCap="butt" listening={false} />,
    <Path key={`${part}-sheen`} data={d} stroke={shades.light} strokeWidth={0.3 * t} lineCap="butt" listening={false} />,
  ];
  return <>{[...pipe(shape.stubs, 'stubs'), ...pipe(shape.run, 'run')]}</>;
}
