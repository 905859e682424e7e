// Selection by click and by rubber band, and what a resize leaves in the record.
import { hasRole } from '../symbol';
import type { Size } from './editGeometry';
import { connectedPipeBounds, isConnectedPipe } from '../tools/pipes/routing';
import { boxOf, type Box, type DragItem } from './dragRules';

export const kBandMinSize = 5;
export const kBandFallback: Size = { width: 100, height: 40 };

export const kBandInside = { fill: 'rgba(59, 130, 246, 0.3)', stroke: '#3b82f6' } as const;
export const kBandTouching = { fill: 'rgba(16, 185, 129, 0.3)', stroke: '#10b981', dash: [5, 5] } as const;

function groupMembers(items: readonly DragItem[], id: unknown): unknown[] {
  const item = items.find((i) => i.id === id);
  const group = item?.groupId;
  if (typeof group !== 'string' || group === '') return [id];
  return items.filter((i) => i.groupId === group).map((i) => i.id);
}

// A click takes the whole group; with a modifier it toggles that set.
export function clickSelection(items: readonly DragItem[], current: readonly unknown[], id: unknown, modifier: boolean, rightClick = false): unknown[] {
  const members = groupMembers(items, id);
  if (rightClick && current.includes(id)) return [...current];
  if (!modifier) return members;
  const allIn = members.every((m) => current.includes(m));
  if (allIn) return current.filter((c) => !members.includes(c));
  return [...current, ...members.filter((m) => !current.includes(m))];
}

export interface Band {
  start: { x: number; y: number };
  end: { x: number; y: number };
}

function bandBox(band: Band): Box {
  return {
    x: Math.min(band.start.x, band.end.x),
    y: Math.min(band.start.y, band.end.y),
    width: Math.abs(band.end.x - band.start.x),
    height: Math.abs(band.end.y - band.start.y),
  };
}

export function bandLooks(band: Band): typeof kBandInside | typeof kBandTouching {
  return band.end.x >= band.start.x ? kBandInside : kBandTouching;
}

// Dragged to the right the band takes what lies inside it, to the left what it touches.
export function bandSelection(
  items: readonly DragItem[],
  current: readonly unknown[],
  band: Band,
  modifier: boolean,
  sizeOf: (type: string) => Size | undefined,
): unknown[] {
  const area = bandBox(band);
  if (area.width < kBandMinSize || area.height < kBandMinSize) return modifier ? [...current] : [];
  const inside = band.end.x >= band.start.x;
  const hits = new Set<unknown>();
  for (const item of items) {
    // A connected pipe's stored box is the whole canvas; its path says where it is.
    const b = isConnectedPipe(item) ? connectedPipeBounds(item, items) : boxOf(item, sizeOf, kBandFallback);
    const hit = inside
      ? b.x >= area.x && b.y >= area.y && b.x + b.width <= area.x + area.width && b.y + b.height <= area.y + area.height
      : b.x <= area.x + area.width && b.x + b.width >= area.x && b.y <= area.y + area.height && b.y + b.height >= area.y;
    if (hit) for (const member of groupMembers(items, item.id)) hits.add(member);
  }
  const isCard = (id: unknown) => items.find((i) => i.id === id)?.type === 'DashboardCard';
  let found = [...hits];
  if (found.some((id) => !isCard(id))) found = found.filter((id) => !isCard(id));
  if (!modifier) return found;
  return [...current, ...found.filter((id) => !current.includes(id))];
}

// The components the transformer may hold.
export function transformable(items: readonly DragItem[], selection: readonly unknown[]): unknown[] {
  // A connected pipe is edited by its waypoints, never resized.
  return selection.filter((id) => {
    const item = items.find((i) => i.id === id);
    return item?.locked !== true && !(item && isConnectedPipe(item));
  });
}

export interface ResizeResult {
  width: number;
  height: number;
  x: number;
  y: number;
  rotation: number;
  style?: Record<string, unknown>;
}

function numberOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

// A mirror made by dragging a handle across is not kept: only the scale's size counts.
export function resizeResult(
  item: DragItem & { style?: Record<string, unknown> | null; fontSize?: unknown },
  base: Size,
  scale: { x: number; y: number },
  position: { x: number; y: number },
  rotation: number,
): ResizeResult {
  const result: ResizeResult = {
    width: Math.max(10, base.width * Math.abs(scale.x)),
    height: Math.max(10, base.height * Math.abs(scale.y)),
    x: position.x,
    y: position.y,
    rotation,
  };
  const type = typeof item.type === 'string' ? item.type : '';
  const sy = Math.abs(scale.y);
  if (Math.abs(sy - 1) <= 0.01) return result;
  const style = { ...(item.style ?? {}) };
  if (hasRole(type, 'resizeScalesFont')) {
    const baseFont = numberOr(style.fontSize, numberOr(item.fontSize, 16));
    style.fontSize = Math.min(200, Math.max(8, Math.round(baseFont * sy)));
    result.style = style;
  } else if (hasRole(type, 'resizeScalesStroke')) {
    const fallback = type === 'Arrow' ? 2 : hasRole(type, 'drawnPipe') ? 6 : 2;
    const baseStroke = numberOr(style.strokeWidth, fallback);
    style.strokeWidth = Math.min(100, Math.max(1, Math.round(baseStroke * sy)));
    result.style = style;
  }
  return result;
}
