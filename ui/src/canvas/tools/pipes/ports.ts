// Ports of equipment, where connected pipes start and end: the box's side midpoints carried
// through the component's drawing transform (mirror inside the box, then rotation about x, y).
export type Port = 'top' | 'bottom' | 'left' | 'right';
export const kPorts: readonly Port[] = ['top', 'bottom', 'left', 'right'];

export interface Point {
  x: number;
  y: number;
}

export interface Placed {
  x?: unknown;
  y?: unknown;
  width?: unknown;
  height?: unknown;
  rotation?: unknown;
  flipX?: unknown;
  flipY?: unknown;
}

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export function isPort(value: unknown): value is Port {
  return typeof value === 'string' && (kPorts as readonly string[]).includes(value);
}

export function portLocal(port: Port, w: number, h: number): Point {
  switch (port) {
    case 'top':
      return { x: w / 2, y: 0 };
    case 'bottom':
      return { x: w / 2, y: h };
    case 'left':
      return { x: 0, y: h / 2 };
    case 'right':
      return { x: w, y: h / 2 };
  }
}

export function portPosition(component: Placed, port: Port): Point {
  const w = num(component.width, 100);
  const h = num(component.height, 100);
  const local = portLocal(port, w, h);
  const px = component.flipX === true ? w - local.x : local.x;
  const py = component.flipY === true ? h - local.y : local.y;
  const angle = (num(component.rotation, 0) * Math.PI) / 180;
  const cos = Math.cos(angle);
  const sin = Math.sin(angle);
  return { x: num(component.x, 0) + px * cos - py * sin, y: num(component.y, 0) + px * sin + py * cos };
}
