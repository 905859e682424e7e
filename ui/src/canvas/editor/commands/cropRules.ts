// The crop frame of the image crop dialog, in image pixels: its start, the handle under the
// pointer, and moving or resizing it within the image.
import { hasRole } from '../../symbol';

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type Handle = 'nw' | 'n' | 'ne' | 'e' | 'se' | 's' | 'sw' | 'w';
export type Grip = Handle | 'move';

export const kHandles: readonly Handle[] = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'];
export const kHandleZone = 10; // screen pixels
export const kMinCrop = 20; // image pixels
export const kCropFill = 0.95;

// The image scaled to 95 % of the dialog area.
export function displayScale(image: { width: number; height: number }, area: { width: number; height: number }): number {
  if (image.width <= 0 || image.height <= 0) return 1;
  return Math.min((area.width * kCropFill) / image.width, (area.height * kCropFill) / image.height);
}

// The start frame: 10 % of the shorter side inside each edge.
export function startFrame(image: { width: number; height: number }): Rect {
  const inset = Math.round(Math.min(image.width, image.height) * 0.1);
  return { x: inset, y: inset, width: image.width - 2 * inset, height: image.height - 2 * inset };
}

export function handlePoint(frame: Rect, handle: Handle): { x: number; y: number } {
  const x = handle.includes('w') ? frame.x : handle.includes('e') ? frame.x + frame.width : frame.x + frame.width / 2;
  const y = handle.startsWith('n') ? frame.y : handle.startsWith('s') ? frame.y + frame.height : frame.y + frame.height / 2;
  return { x, y };
}

// What a press at a point (image pixels) grips: a handle within the zone (scaled to image
// pixels), else the inside of the frame, else nothing.
export function gripAt(frame: Rect, point: { x: number; y: number }, scale: number): Grip | undefined {
  const zone = kHandleZone / (scale > 0 ? scale : 1);
  for (const handle of kHandles) {
    const p = handlePoint(frame, handle);
    if (Math.abs(point.x - p.x) <= zone && Math.abs(point.y - p.y) <= zone) return handle;
  }
  if (point.x >= frame.x && point.x <= frame.x + frame.width && point.y >= frame.y && point.y <= frame.y + frame.height) return 'move';
  return undefined;
}

// The frame after a pointer moved by (dx, dy) image pixels from the press, gripped there.
export function dragFrame(start: Rect, grip: Grip, dx: number, dy: number, image: { width: number; height: number }): Rect {
  if (grip === 'move') {
    return {
      ...start,
      x: Math.min(Math.max(start.x + dx, 0), image.width - start.width),
      y: Math.min(Math.max(start.y + dy, 0), image.height - start.height),
    };
  }
  let left = start.x;
  let top = start.y;
  let right = start.x + start.width;
  let bottom = start.y + start.height;
  if (grip.includes('w')) left = Math.min(Math.max(left + dx, 0), right - kMinCrop);
  if (grip.includes('e')) right = Math.max(Math.min(right + dx, image.width), left + kMinCrop);
  if (grip.startsWith('n')) top = Math.min(Math.max(top + dy, 0), bottom - kMinCrop);
  if (grip.startsWith('s')) bottom = Math.max(Math.min(bottom + dy, image.height), top + kMinCrop);
  return { x: left, y: top, width: right - left, height: bottom - top };
}

export const roundFrame = (frame: Rect): Rect => ({
  x: Math.round(frame.x),
  y: Math.round(frame.y),
  width: Math.round(frame.width),
  height: Math.round(frame.height),
});

// The values of the dialog's report line.
export function cropReportValues(image: { width: number; height: number }, frame: Rect): Record<string, number> {
  const r = roundFrame(frame);
  return { width: image.width, height: image.height, cropWidth: r.width, cropHeight: r.height };
}

// The source an image component shows, when it has one.
export function imageSource(component: { type?: unknown; src?: unknown; image?: unknown }): string | undefined {
  if (!hasRole(component.type, 'picture')) return undefined;
  if (typeof component.src === 'string' && component.src !== '') return component.src;
  if (typeof component.image === 'string' && component.image !== '') return component.image;
  return undefined;
}
