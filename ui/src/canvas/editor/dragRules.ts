// Where a dragged component may go: grid and guide snapping, the axis lock, and the canvas bounds.
import { hasRole } from '../symbol';
import { drawnBounds } from '../runtime/drawingEconomy';
import type { Point, Size } from './editGeometry';

export const kGrid = 10;
export const kGuideReach = 5;
export const kEdgeSnapReach = 10;
export const kLineOverhang = 50;

export interface DragItem {
  id?: unknown;
  type?: unknown;
  x?: unknown;
  y?: unknown;
  width?: unknown;
  height?: unknown;
  rotation?: unknown;
  locked?: unknown;
  groupId?: unknown;
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function typeOf(item: DragItem): string {
  return typeof item.type === 'string' ? item.type : '';
}

export function isPipeType(item: DragItem): boolean {
  return hasRole(typeOf(item), 'pipeLine');
}

export function isLineLike(item: DragItem): boolean {
  return isPipeType(item) || hasRole(typeOf(item), 'edgeSnapLine');
}

export function boxOf(item: DragItem, sizeOf: (type: string) => Size | undefined, fallback: Size): Box {
  const size = sizeOf(typeOf(item));
  return {
    x: num(item.x, 0),
    y: num(item.y, 0),
    width: num(item.width, size?.width ?? fallback.width),
    height: num(item.height, size?.height ?? fallback.height),
  };
}

export interface Guides {
  vertical: number[];
  horizontal: number[];
}

// Edges and centres of every component the drag does not carry along (pipes aside).
export function collectGuides(items: readonly DragItem[], excluded: ReadonlySet<unknown>, sizeOf: (type: string) => Size | undefined): Guides {
  const guides: Guides = { vertical: [], horizontal: [] };
  for (const item of items) {
    if (excluded.has(item.id) || isPipeType(item)) continue;
    const b = boxOf(item, sizeOf, { width: 100, height: 100 });
    guides.vertical.push(b.x, b.x + b.width / 2, b.x + b.width);
    guides.horizontal.push(b.y, b.y + b.height / 2, b.y + b.height);
  }
  return guides;
}

// The ids a drag leaves out of the guides: the selection, or for an unselected component its group.
export function draggedSet(dragged: DragItem, selection: readonly unknown[], items: readonly DragItem[]): Set<unknown> {
  if (selection.includes(dragged.id)) return new Set([...selection, dragged.id]);
  const group = dragged.groupId;
  const ids = new Set<unknown>([dragged.id]);
  if (typeof group === 'string' && group !== '') for (const item of items) if (item.groupId === group) ids.add(item.id);
  return ids;
}

function snapAxis(position: number, length: number, guides: readonly number[], reach: number): number {
  let best = position;
  let bestDistance = reach;
  for (const guide of guides) {
    for (const offset of [0, length / 2, length]) {
      const distance = Math.abs(position + offset - guide);
      if (distance <= bestDistance) {
        bestDistance = distance;
        best = guide - offset;
      }
    }
  }
  return best;
}

function lockAxis(wanted: Point, start: Point): Point {
  return Math.abs(wanted.x - start.x) >= Math.abs(wanted.y - start.y) ? { x: wanted.x, y: start.y } : { x: start.x, y: wanted.y };
}

export interface DragKeys {
  shift: boolean;
  alt: boolean;
}

export interface DragContext {
  item: DragItem;
  size: Size;
  canvas: Size;
  scale: number;
  isEditMode: boolean;
  guides: Guides;
  // Components whose edges a line may snap to with Alt (list order).
  others: readonly Box[];
}

// The bound of one move: the wanted position (canvas units) becomes the allowed one.
export function boundDrag(wanted: Point, start: Point, keys: DragKeys, ctx: DragContext): Point {
  const { size, canvas } = ctx;
  if (!isLineLike(ctx.item)) {
    let p = keys.shift ? lockAxis(wanted, start) : wanted;
    if (ctx.isEditMode && !keys.alt) {
      const reach = kGuideReach / ctx.scale;
      p = {
        x: snapAxis(Math.round(p.x / kGrid) * kGrid, size.width, ctx.guides.vertical, reach),
        y: snapAxis(Math.round(p.y / kGrid) * kGrid, size.height, ctx.guides.horizontal, reach),
      };
    }
    return {
      x: Math.min(Math.max(0, p.x), Math.max(0, canvas.width - size.width)),
      y: Math.min(Math.max(0, p.y), Math.max(0, canvas.height - size.height)),
    };
  }
  if (ctx.isEditMode && !keys.alt) {
    const p = { x: Math.round(wanted.x / kGrid) * kGrid, y: Math.round(wanted.y / kGrid) * kGrid };
    return keepRotatedInside(p, ctx);
  }
  const p = keys.shift ? lockAxis(wanted, start) : snapToEdges(wanted, size, ctx.others);
  return {
    x: Math.min(Math.max(-(size.width + kLineOverhang), p.x), canvas.width + kLineOverhang),
    y: Math.min(Math.max(-(size.height + kLineOverhang), p.y), canvas.height + kLineOverhang),
  };
}

// A rotated line is held inside the canvas by the box it draws, not by its unrotated one.
function keepRotatedInside(p: Point, ctx: DragContext): Point {
  const b = drawnBounds({ x: p.x, y: p.y, width: ctx.size.width, height: ctx.size.height, rotation: ctx.item.rotation });
  let dx = 0;
  let dy = 0;
  if (b.x < 0) dx = -b.x;
  else if (b.x + b.width > ctx.canvas.width) dx = Math.max(-b.x, ctx.canvas.width - (b.x + b.width));
  if (b.y < 0) dy = -b.y;
  else if (b.y + b.height > ctx.canvas.height) dy = Math.max(-b.y, ctx.canvas.height - (b.y + b.height));
  return { x: p.x + dx, y: p.y + dy };
}

type Edge = (x: number, w: number) => number;
const left: Edge = (x) => x;
const centre: Edge = (x, w) => x + w / 2;
const right: Edge = (x, w) => x + w;
// Own edge against the other's, in the order they are tried.
const kEdgePairs: [Edge, Edge][] = [
  [right, left],
  [left, right],
  [left, left],
  [right, right],
  [centre, centre],
  [right, centre],
  [left, centre],
  [centre, left],
  [centre, right],
];

function edgeSnap(position: number, length: number, otherPosition: number, otherLength: number): number | undefined {
  for (const [own, theirs] of kEdgePairs) {
    const target = theirs(otherPosition, otherLength);
    const at = own(position, length);
    if (Math.abs(at - target) <= kEdgeSnapReach) return position + (target - at);
  }
  return undefined;
}

function snapToEdges(wanted: Point, size: Size, others: readonly Box[]): Point {
  for (const other of others) {
    const x = edgeSnap(wanted.x, size.width, other.x, other.width);
    const y = edgeSnap(wanted.y, size.height, other.y, other.height);
    if (x !== undefined && y !== undefined) return { x, y };
  }
  return wanted;
}

// Drags store positions to a tenth of a unit.
export function storedPosition(value: number): number {
  return Math.round(value * 10) / 10;
}

// Locked components never move, neither in a multi-drag nor by arrow keys.
export function moveSelection<T extends DragItem>(items: readonly T[], selection: ReadonlySet<unknown>, dx: number, dy: number): T[] {
  return items.map((item) =>
    selection.has(item.id) && item.locked !== true
      ? { ...item, x: storedPosition(num(item.x, 0) + dx), y: storedPosition(num(item.y, 0) + dy) }
      : item,
  );
}

export function arrowStep(keys: { shift: boolean; alt: boolean }): number {
  if (keys.alt) return 1;
  return keys.shift ? 20 : 10;
}
