// What monitoring draws and where: components far outside the view are skipped, and content that
// never changes goes to a static layer that is cached as a bitmap.
import { hasRole } from '../symbol';
import { parseDecimal } from '../../polling/tagValues';
import { boundTagIds, typeOf, type RuntimeComponent } from './componentInputs';

export const kCullMargin = 100;
export const kStaticCacheDelayMs = 500;

export interface ViewBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

function num(value: unknown, fallback: number): number {
  return parseDecimal(value) ?? fallback;
}

// The box of the component as drawn: rotated clockwise about its top left corner.
export function drawnBounds(component: RuntimeComponent, defaultSize = 100): ViewBox {
  const x = num(component.x, 0);
  const y = num(component.y, 0);
  const w = num(component.width, defaultSize);
  const h = num(component.height, defaultSize);
  const angle = (num(component.rotation, 0) * Math.PI) / 180;
  if (angle === 0) return { x, y, width: w, height: h };
  const cos = Math.cos(angle);
  const sin = Math.sin(angle);
  const xs = [0, w * cos, w * cos - h * sin, -h * sin];
  const ys = [0, w * sin, w * sin + h * cos, h * cos];
  const minX = Math.min(...xs);
  const minY = Math.min(...ys);
  return { x: x + minX, y: y + minY, width: Math.max(...xs) - minX, height: Math.max(...ys) - minY };
}

// `box`: the drawn box when the record's own does not say it (a connected pipe's routed path).
export function isCulled(component: RuntimeComponent, view: ViewBox, defaultSize = 100, box: ViewBox = drawnBounds(component, defaultSize)): boolean {
  return (
    box.x + box.width < view.x - kCullMargin ||
    box.y + box.height < view.y - kCullMargin ||
    box.x > view.x + view.width + kCullMargin ||
    box.y > view.y + view.height + kCullMargin
  );
}

function animated(component: RuntimeComponent): boolean {
  const kind = (component.animations as { type?: unknown } | undefined)?.type;
  return typeof kind === 'string' && kind !== '' && kind !== 'none';
}

export function isStaticComponent(component: RuntimeComponent): boolean {
  return hasRole(typeOf(component), 'staticDrawing') && boundTagIds(component).length === 0 && !animated(component);
}
