// Stage geometry, zoom and pan of the page canvas, as pure functions of their inputs.
import { hasRole } from '../symbol';

export const kDesignWidth = 1920;
export const kDefaultCanvas = { width: 1920, height: 1080 } as const;

export interface Size {
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

// The stage keeps the screen's aspect inside the area; 20/9 when the screen is unknown.
export function stageSize(area: Size, screen: { availWidth?: number; availHeight?: number } | undefined): Size & { autoScale: number } {
  const aspect = screen?.availWidth && screen?.availHeight ? screen.availWidth / Math.max(1, screen.availHeight - 130) : 20 / 9;
  let width = area.width;
  let height = width / aspect;
  if (height > area.height) {
    height = area.height;
    width = height * aspect;
  }
  return { width, height, autoScale: width / kDesignWidth };
}

export function toCanvasPoint(pointer: Point, pan: Point, scale: number): Point {
  return { x: (pointer.x - pan.x) / scale, y: (pointer.y - pan.y) / scale };
}

// The edit view's own buttons step by 10 between 100 and 200; the reset gives 90.
export const kEditZoom = { min: 100, max: 200, step: 10, reset: 90, inactiveAtOrBelow: 90 } as const;

export function zoomIn(percent: number): number {
  return Math.min(percent + kEditZoom.step, kEditZoom.max);
}

export function zoomOut(percent: number): number {
  return Math.max(percent - kEditZoom.step, kEditZoom.min);
}

export const kWheelZoom = { factor: 1.12, min: 0.9, max: 3 } as const;

// Ctrl + wheel keeps the canvas point under the pointer where it is; back at 1 the pan resets.
export function wheelZoom(zoom: number, wheelUp: boolean, pointer: Point, pan: Point, autoScale: number): { zoom: number; pan: Point } {
  const next = Math.min(kWheelZoom.max, Math.max(kWheelZoom.min, wheelUp ? zoom * kWheelZoom.factor : zoom / kWheelZoom.factor));
  if (Math.abs(next - 1) <= 0.01) return { zoom: 1, pan: { x: 0, y: 0 } };
  const at = toCanvasPoint(pointer, pan, zoom * autoScale);
  const scale = next * autoScale;
  return { zoom: next, pan: { x: pointer.x - at.x * scale, y: pointer.y - at.y * scale } };
}

export const kComponentListWidth = 220;

// The canvas edge can never be dragged inside the stage. A canvas smaller than the stage pans to 0.
export function clampPan(pan: Point, canvas: Size, scale: number, stage: Size, listPanelOpen = false): Point {
  const visibleWidth = stage.width - (listPanelOpen ? kComponentListWidth : 0);
  const minX = Math.min(0, -(canvas.width * scale - visibleWidth));
  const minY = Math.min(0, -(canvas.height * scale - stage.height));
  return { x: Math.min(0, Math.max(minX, pan.x)), y: Math.min(0, Math.max(minY, pan.y)) };
}

export interface CentredItem {
  type?: unknown;
  x?: unknown;
  width?: unknown;
}

// Centre view: the middle of the components' horizontal extent (titles aside) goes to the
// middle of the area.
export function centreViewPan(components: readonly CentredItem[], canvasWidth: number, areaWidth: number, sizeOf: (type: string) => number): Point {
  let left = Number.POSITIVE_INFINITY;
  let right = Number.NEGATIVE_INFINITY;
  for (const c of components) {
    const type = typeof c.type === 'string' ? c.type : '';
    if (hasRole(type, 'pageTitle')) continue;
    const x = typeof c.x === 'number' ? c.x : 0;
    const w = typeof c.width === 'number' ? c.width : sizeOf(type);
    left = Math.min(left, x);
    right = Math.max(right, x + w);
  }
  if (!Number.isFinite(left)) return { x: 0, y: 0 };
  const ratio = areaWidth / canvasWidth;
  const x = (canvasWidth / 2 - (left + right) / 2) * ratio;
  return { x: Math.min(0, Math.max(-(canvasWidth * ratio - areaWidth), x)), y: 0 };
}

// One finger pans the monitoring view, up to 40 % of the window beyond the canvas edges.
export const kTouchSlack = 0.4;

export function clampTouchPan(pan: Point, canvas: Size, scale: number, stage: Size, win: Size): Point {
  const slackX = win.width * kTouchSlack;
  const slackY = win.height * kTouchSlack;
  const minX = Math.min(0, stage.width - canvas.width * scale) - slackX;
  const minY = Math.min(0, stage.height - canvas.height * scale) - slackY;
  return { x: Math.min(slackX, Math.max(minX, pan.x)), y: Math.min(slackY, Math.max(minY, pan.y)) };
}

export const kPinchZoom = { min: 0.5, max: 5 } as const;

// Two fingers zoom about their midpoint: the canvas point under it stays put.
export function pinchZoom(start: { zoom: number; distance: number; pan: Point; mid: Point }, distance: number, mid: Point, autoScale: number): { zoom: number; pan: Point } {
  const zoom = Math.min(kPinchZoom.max, Math.max(kPinchZoom.min, start.zoom * (distance / Math.max(1, start.distance))));
  const at = toCanvasPoint(start.mid, start.pan, start.zoom * autoScale);
  const scale = zoom * autoScale;
  return { zoom, pan: { x: mid.x - at.x * scale, y: mid.y - at.y * scale } };
}
