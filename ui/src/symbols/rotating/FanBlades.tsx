// A set of fan blades around a hub, drawn in a rotatable group.
import type Konva from 'konva';
import type { Ref } from 'react';
import { Circle, Ellipse, Group } from 'react-konva';

import { kOff } from './parts';

export function FanBlades({ x, y, r, count, fill, rotation = 0, rotorRef }: { x: number; y: number; r: number; count: number; fill: string; rotation?: number; rotorRef?: Ref<Konva.Group> }) {
  return (
    <Group x={x} y={y} rotation={rotation} ref={rotorRef} name="rotor">
      {Array.from({ length: count }, (_, i) => (
        <Ellipse key={i} rotation={(360 / count) * i} x={0} y={0} offsetY={r * 0.5} radiusX={r * 0.22} radiusY={r * 0.48} fill={fill} {...kOff} />
      ))}
      <Circle radius={r * 0.16} fill="#0f172a" {...kOff} />
    </Group>
  );
}
