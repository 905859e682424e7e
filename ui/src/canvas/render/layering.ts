// The overlay lies over the whole main canvas, so a simple component under a symbol the main
// canvas draws (a card or panel behind equipment) would cover that symbol. Such a component,
// and any simple one under it, stays on the main canvas, keeping the page's order.
import { drawnByWorker, needsMainCanvas } from './workerTypes';

type Rec = Record<string, unknown>;

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

function num(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

// A rotated component is taken as the square its rotation can sweep.
function reach(component: Rec, box: Box): Box {
  if (num(component.rotation) === 0) return box;
  const r = Math.hypot(box.width, box.height);
  return { x: box.x - r, y: box.y - r, width: 2 * r, height: 2 * r };
}

function overlaps(a: Box, b: Box): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// list: in drawing order (later on top); boxOf: the component's box in canvas units.
export function workerDrawnSet<C extends Rec>(list: readonly C[], boxOf: (component: C) => Box): Set<C> {
  const drawn = new Set<C>();
  const above: Box[] = [];
  for (let i = list.length - 1; i >= 0; i--) {
    const component = list[i]!;
    const box = reach(component, boxOf(component));
    if (drawnByWorker(component) && !needsMainCanvas(component) && !above.some((a) => overlaps(a, box))) drawn.add(component);
    else above.push(box);
  }
  return drawn;
}
