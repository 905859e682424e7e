// Routing of connected pipes: bound ends follow their equipment's ports, the polyline is made
// orthogonal (horizontal first), and a vertical run hops over the other pipes' horizontal runs.
import { isPort, portPosition, type Placed, type Point, type Port } from './ports';
import { strokeWidth } from './lineStyle';

export const kConnectedPipe = 'ConnectedPipe';
export const kHopRadius = 8;
// A crossing this close to a run's ends (x) or to the vertical segment's ends (y) gets no hop.
export const kHopRunMargin = 4;
export const kHopSegmentMargin = 12;

export interface PipeLike extends Placed {
  id?: unknown;
  type?: unknown;
  style?: Record<string, unknown> | null;
  startComponentId?: unknown;
  startPort?: unknown;
  endComponentId?: unknown;
  endPort?: unknown;
  waypoints?: unknown;
}

export interface Run {
  y: number;
  xFrom: number;
  xTo: number;
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface RoutedPipe {
  points: Point[];
  // Centres of the hops drawn on this pipe.
  hops: Point[];
  d: string;
  // What it covers on the page as drawn.
  bounds: Box;
}

export function isConnectedPipe(item: { type?: unknown }): boolean {
  return item.type === kConnectedPipe;
}

function finite(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

export function waypointsOf(pipe: PipeLike): Point[] {
  if (!Array.isArray(pipe.waypoints)) return [];
  return pipe.waypoints
    .filter((p): p is Point => !!p && typeof p === 'object' && finite((p as Point).x) && finite((p as Point).y))
    .map((p) => ({ x: p.x, y: p.y }));
}

export type ComponentLookup = (id: string) => Placed | undefined;

export function lookupOf(components: readonly PipeLike[]): ComponentLookup {
  const byId = new Map<string, PipeLike>();
  for (const c of components) if (typeof c.id === 'string' && !byId.has(c.id)) byId.set(c.id, c);
  return (id) => byId.get(id);
}

function boundEnd(lookup: ComponentLookup, id: unknown, port: unknown, fallback: Port): Point | undefined {
  if (typeof id !== 'string' || id === '') return undefined;
  const component = lookup(id);
  return component ? portPosition(component, isPort(port) ? port : fallback) : undefined;
}

// The component a pipe end is bound to, when it is on the page.
export function boundComponent(lookup: ComponentLookup, id: unknown): Placed | undefined {
  return typeof id === 'string' && id !== '' ? lookup(id) : undefined;
}

export function orthogonal(points: readonly Point[]): Point[] {
  if (points.length === 0) return [];
  const out: Point[] = [points[0]!];
  for (const next of points.slice(1)) {
    const prev = out[out.length - 1]!;
    if (Math.abs(next.x - prev.x) >= 2 && Math.abs(next.y - prev.y) >= 2) out.push({ x: next.x, y: prev.y });
    out.push(next);
  }
  return out;
}

// Steps 1 to 3: waypoints, bound ends replaced by their ports, made orthogonal.
export function routedPoints(pipe: PipeLike, lookup: ComponentLookup): Point[] {
  const points = waypointsOf(pipe);
  if (points.length < 2) return [];
  const start = boundEnd(lookup, pipe.startComponentId, pipe.startPort, 'right');
  const end = boundEnd(lookup, pipe.endComponentId, pipe.endPort, 'left');
  if (start) points[0] = start;
  if (end) points[points.length - 1] = end;
  const out = orthogonal(points);
  return out.length < 2 ? [] : out;
}

export function horizontalRuns(points: readonly Point[]): Run[] {
  const runs: Run[] = [];
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1]!;
    const b = points[i]!;
    if (Math.abs(b.y - a.y) < 1) runs.push({ y: a.y, xFrom: Math.min(a.x, b.x), xTo: Math.max(a.x, b.x) });
  }
  return runs;
}

function n(value: number): string {
  return String(Math.round(value * 1000) / 1000);
}

// Step 6: the path text, hopping over the given runs of the other pipes.
export function pipePath(points: readonly Point[], others: readonly Run[]): { d: string; hops: Point[] } {
  if (points.length < 2) return { d: '', hops: [] };
  const hops: Point[] = [];
  const parts = [`M ${n(points[0]!.x)} ${n(points[0]!.y)}`];
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1]!;
    const b = points[i]!;
    const dy = b.y - a.y;
    if (Math.abs(b.x - a.x) < 1 && Math.abs(dy) >= 2) {
      const x = a.x;
      const d = dy > 0 ? 1 : -1;
      const low = Math.min(a.y, b.y);
      const high = Math.max(a.y, b.y);
      const crossings = others
        .filter((r) => x > r.xFrom + kHopRunMargin && x < r.xTo - kHopRunMargin && r.y > low + kHopSegmentMargin && r.y < high - kHopSegmentMargin)
        .map((r) => r.y)
        .sort((p, q) => (p - q) * d);
      for (const y of crossings) {
        parts.push(`L ${n(x)} ${n(y - kHopRadius * d)}`, `A ${kHopRadius} ${kHopRadius} 0 0 ${d === 1 ? 1 : 0} ${n(x)} ${n(y + kHopRadius * d)}`);
        hops.push({ x, y });
      }
    }
    parts.push(`L ${n(b.x)} ${n(b.y)}`);
  }
  return { d: parts.join(' '), hops };
}

// Every connected pipe of the page routed, keyed by id.
export function routeAll(components: readonly PipeLike[], lookup: ComponentLookup = lookupOf(components)): Map<string, RoutedPipe> {
  const pipes = components.filter(isConnectedPipe);
  const points = pipes.map((p) => routedPoints(p, lookup));
  const runs = points.map(horizontalRuns);
  const out = new Map<string, RoutedPipe>();
  pipes.forEach((pipe, i) => {
    const others = runs.filter((_, j) => j !== i).flat();
    const { d, hops } = pipePath(points[i]!, others);
    out.set(String(pipe.id), { points: points[i]!, hops, d, bounds: routedBounds({ points: points[i]!, hops }, strokeWidth(pipe)) });
  });
  return out;
}

export function routeConnectedPipe(pipe: PipeLike, components: readonly PipeLike[]): RoutedPipe {
  const lookup = lookupOf(components);
  const points = routedPoints(pipe, lookup);
  const others = components.filter((c) => c !== pipe && c.id !== pipe.id && isConnectedPipe(c)).flatMap((c) => horizontalRuns(routedPoints(c, lookup)));
  const { d, hops } = pipePath(points, others);
  return { points, hops, d, bounds: routedBounds({ points, hops }, strokeWidth(pipe)) };
}

// The box a routed pipe covers, with half its stroke around it; a hop bulges kHopRadius to the
// right of its run. A pipe without a path covers nothing.
export function routedBounds(route: Pick<RoutedPipe, 'points' | 'hops'>, width: number): Box {
  if (route.points.length === 0) return { x: 0, y: 0, width: 0, height: 0 };
  const xs = [...route.points.map((p) => p.x), ...route.hops.map((h) => h.x + kHopRadius)];
  const ys = route.points.map((p) => p.y);
  const half = width / 2;
  const x = Math.min(...xs) - half;
  const y = Math.min(...ys) - half;
  return { x, y, width: Math.max(...xs) + half - x, height: Math.max(...ys) + half - y };
}

// The pipe's box on the page as drawn (its stored box is the whole canvas).
export function connectedPipeBounds(component: PipeLike, components: readonly PipeLike[]): Box {
  return routeConnectedPipe(component, components).bounds;
}

// The components with each connected pipe's box made its routed path's (its stored box is the
// whole 1920 x 1080 canvas), for the rules that measure where components are.
export function withRoutedBoxes<T extends PipeLike>(components: readonly T[]): T[] {
  const routes = routeAll(components);
  return components.map((c) => {
    const bounds = routes.get(String(c.id))?.bounds;
    return bounds ? { ...c, ...bounds } : c;
  });
}
