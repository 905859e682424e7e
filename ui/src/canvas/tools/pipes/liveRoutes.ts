// Re-routing in the scene while equipment or a waypoint is dragged: the connected pipes' path
// nodes get their new data directly; the model is updated once, when the drag ends.
import type Konva from 'konva';

import type { Point } from './ports';
import { isConnectedPipe, routeAll, waypointsOf, type PipeLike, type RoutedPipe } from './routing';

// The page as it stands mid-drag: moved components at their scene positions.
export function withMoved<T extends PipeLike>(components: readonly T[], moved: ReadonlyMap<string, Point>): T[] {
  return components.map((c) => {
    const at = typeof c.id === 'string' ? moved.get(c.id) : undefined;
    return at ? { ...c, x: at.x, y: at.y } : c;
  });
}

export function withWaypoint<T extends PipeLike>(components: readonly T[], pipeId: string, index: number, at: Point): T[] {
  return components.map((c) => {
    if (c.id !== pipeId) return c;
    const waypoints = waypointsOf(c);
    waypoints[index] = at;
    return { ...c, waypoints };
  });
}

// Whether any connected pipe has an end bound to one of the ids.
export function pipesFollow(components: readonly PipeLike[], ids: ReadonlySet<string>): boolean {
  return components.some(
    (c) => isConnectedPipe(c) && ((typeof c.startComponentId === 'string' && ids.has(c.startComponentId)) || (typeof c.endComponentId === 'string' && ids.has(c.endComponentId))),
  );
}

export function applyRoutes(nodes: ReadonlyMap<string, Konva.Group>, routes: ReadonlyMap<string, RoutedPipe>): void {
  for (const [id, route] of routes) {
    const node = nodes.get(id);
    if (!node) continue;
    for (const path of node.find('.pipe-path')) (path as Konva.Path).data(route.d);
    node.getLayer()?.batchDraw();
  }
}

// Every pipe bound to a moved component follows it in the scene.
export function followMoved(components: readonly PipeLike[], moved: ReadonlyMap<string, Point>, nodes: ReadonlyMap<string, Konva.Group>): void {
  if (!pipesFollow(components, new Set(moved.keys()))) return;
  applyRoutes(nodes, routeAll(withMoved(components, moved)));
}
