// While a pipe is drawn, every equipment component shows its four ports as green circles.
import type Konva from 'konva';
import { Circle, Group } from 'react-konva';

import { isLineLike } from '../../editor/dragRules';
import type { RuntimeComponent } from '../../runtime/componentInputs';
import { kPortColour, kPortRadius, type PortRef } from './pipeToolRules';
import { kPorts, portPosition, type Placed, type Point } from './ports';

export interface PortMarkersProps {
  components: readonly RuntimeComponent[];
  onPort: (ref: PortRef, at: Point) => void;
}

export function PortMarkers({ components, onPort }: PortMarkersProps) {
  const stop = (e: Konva.KonvaEventObject<MouseEvent>) => {
    e.cancelBubble = true;
  };
  return (
    <Group name="pipe-ports">
      {components
        .filter((c) => typeof c.id === 'string' && !isLineLike(c))
        .flatMap((c) =>
          kPorts.map((port) => {
            const at = portPosition(c as Placed, port);
            return (
              <Circle
                key={`${String(c.id)}:${port}`}
                name="pipe-port"
                id={`port:${String(c.id)}:${port}`}
                x={at.x}
                y={at.y}
                radius={kPortRadius}
                fill={kPortColour}
                stroke="#ffffff"
                strokeWidth={1}
                onMouseDown={stop}
                onClick={(e) => {
                  stop(e);
                  if (e.evt.button === 0) onPort({ id: String(c.id), port }, at);
                }}
              />
            );
          }),
        )}
    </Group>
  );
}
