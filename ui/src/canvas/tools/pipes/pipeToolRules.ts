// The pipe tool's rules: point snapping, the finished record, and the floating button's offset.
import { connectedPipeId } from '../../model/ids';
import type { Point, Port } from './ports';
import { kConnectedPipe } from './routing';

export const kPipeToolColour = '#94a3b8';
export const kPipeToolSize = 8;
export const kPipeSizes = [6, 8, 10, 14, 20, 28, 36, 40] as const;
export const kButtonOffsetKey = 'scada_pipe_btn_pos';
export const kButtonDragThreshold = 5;
export const kPortRadius = 6;
export const kPortColour = '#10b981';
// The stored box of a connected pipe: its path is in canvas units.
export const kPipeRecordBox = { x: 0, y: 0, width: 1920, height: 1080 } as const;

export interface PortRef {
  id: string;
  port: Port;
}

// A point after the first keeps to the axis of the larger move; Shift inverts the mode.
export function snapPoint(previous: Point | undefined, p: Point, orthogonal: boolean, shift: boolean): Point {
  if (!previous || orthogonal === shift) return p;
  return Math.abs(p.x - previous.x) > Math.abs(p.y - previous.y) ? { x: p.x, y: previous.y } : { x: previous.x, y: p.y };
}

// The second click of a double click lands where the first did, give or take a hand's tremor.
export function isSameClick(first: Point, second: Point): boolean {
  return Math.abs(first.x - second.x) <= 3 && Math.abs(first.y - second.y) <= 3;
}

// A point equal to the last one adds nothing.
export function withPoint(points: readonly Point[], p: Point): Point[] {
  const last = points[points.length - 1];
  return last && last.x === p.x && last.y === p.y ? [...points] : [...points, p];
}

export interface FinishedPipe {
  now: number;
  points: readonly Point[];
  colour: string;
  size: number;
  start?: PortRef;
  end?: PortRef;
}

export function connectedPipeRecord(f: FinishedPipe): Record<string, unknown> | undefined {
  if (f.points.length < 2) return undefined;
  return {
    id: connectedPipeId(f.now),
    type: kConnectedPipe,
    ...kPipeRecordBox,
    label: 'ConnectedPipe_auto',
    tags: {},
    showLabel: false,
    style: { strokeColor: f.colour, pipeSize: f.size, strokeWidth: f.size, lineType: 'solid' },
    startComponentId: f.start?.id ?? null,
    startPort: f.start?.port ?? null,
    endComponentId: f.end?.id ?? null,
    endPort: f.end?.port ?? null,
    waypoints: f.points.map((p) => ({ x: p.x, y: p.y })),
  };
}

export function clampButtonOffset(offset: Point, win: { width: number; height: number }): Point {
  return {
    x: Math.min(150, Math.max(150 - win.width, offset.x)),
    y: Math.min(win.height / 2, Math.max(150 - win.height, offset.y)),
  };
}

export function isButtonDrag(from: Point, to: Point): boolean {
  return Math.hypot(to.x - from.x, to.y - from.y) > kButtonDragThreshold;
}

export function readButtonOffset(stored: string | null): Point {
  try {
    const value = stored === null ? null : (JSON.parse(stored) as Partial<Point> | null);
    if (value && Number.isFinite(value.x) && Number.isFinite(value.y)) return { x: value.x!, y: value.y! };
  } catch {
    // A damaged entry is the default place.
  }
  return { x: 0, y: 0 };
}

// Where the faint guide goes: through the last point, along the axis the pointer is aligned on.
export function alignmentGuides(last: Point | undefined, pointer: Point | undefined): { vertical: boolean; horizontal: boolean } {
  if (!last || !pointer) return { vertical: false, horizontal: false };
  return { vertical: Math.abs(pointer.x - last.x) <= 3, horizontal: Math.abs(pointer.y - last.y) <= 3 };
}
