// A selected connected pipe: its outline and its waypoints as blue handles (bound ends left out).
// Dragging a handle re-routes the pipe live; its end stores the waypoint rounded, in one update.
import type Konva from 'konva';
import { Circle, Group, Rect } from 'react-konva';

import type { RuntimeComponent } from '../../runtime/componentInputs';
import { applyRoutes, withWaypoint } from './liveRoutes';
import { boundComponent, lookupOf, routeAll, waypointsOf, type RoutedPipe } from './routing';

export const kHandleRadius = 7;
export const kHandleColour = '#3b82f6';

export interface PipeWaypointHandlesProps {
  pipe: RuntimeComponent;
  components: readonly RuntimeComponent[];
  route: RoutedPipe | undefined;
  scale: number;
  nodes: ReadonlyMap<string, Konva.Group>;
  onUpdate: (components: RuntimeComponent[]) => void;
}

// Indexes of the waypoints that get a handle.
export function handleIndexes(pipe: RuntimeComponent, components: readonly RuntimeComponent[]): number[] {
  const count = waypointsOf(pipe).length;
  const lookup = lookupOf(components);
  const startBound = !!boundComponent(lookup, pipe.startComponentId);
  const endBound = !!boundComponent(lookup, pipe.endComponentId);
  return [...Array(count).keys()].filter((i) => !(i === 0 && startBound) && !(i === count - 1 && endBound));
}

export function PipeWaypointHandles({ pipe, components, route, scale, nodes, onUpdate }: PipeWaypointHandlesProps) {
  const id = String(pipe.id);
  const waypoints = waypointsOf(pipe);
  const box = route?.bounds;
  const rounded = (node: Konva.Node) => ({ x: Math.round(node.x()), y: Math.round(node.y()) });
  return (
    <Group name="pipe-handles">
      {box && box.width > 0 && (
        <Rect name="pipe-outline" x={box.x} y={box.y} width={box.width} height={box.height} stroke={kHandleColour} strokeWidth={1 / scale} dash={[4, 4]} listening={false} />
      )}
      {handleIndexes(pipe, components).map((i) => (
        <Circle
          key={i}
          name="pipe-waypoint"
          x={waypoints[i]!.x}
          y={waypoints[i]!.y}
          radius={kHandleRadius}
          fill={kHandleColour}
          stroke="#ffffff"
          strokeWidth={2}
          draggable
          onMouseDown={(e) => {
            e.cancelBubble = true;
          }}
          onDragMove={(e) => {
            const at = rounded(e.target);
            e.target.position(at);
            applyRoutes(nodes, routeAll(withWaypoint(components, id, i, at)));
          }}
          onDragEnd={(e) => {
            e.cancelBubble = true;
            onUpdate(withWaypoint(components, id, i, rounded(e.target)));
          }}
        />
      ))}
    </Group>
  );
}
