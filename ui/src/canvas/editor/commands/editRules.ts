// The edits of the context menu and the keys that change records in place: delete, rotation,
// mirroring, alignment, grouping, locking and drawing order. Each returns the page's whole list.
import { groupId } from '../../model/ids';
import { isDrawable, type ComponentRecord } from '../../model/records';
import { isConnectedPipe } from './copyRules';

const num = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

const drawn = (page: readonly unknown[]) => page.filter(isDrawable) as ComponentRecord[];

function mapSelected(page: readonly unknown[], ids: readonly string[], change: (c: ComponentRecord) => ComponentRecord): ComponentRecord[] {
  const wanted = new Set(ids);
  return drawn(page).map((c) => (wanted.has(c.id) ? change(c) : c));
}

export function deleteComponents(page: readonly unknown[], ids: readonly string[]): ComponentRecord[] {
  const gone = new Set(ids);
  return drawn(page).filter((c) => !gone.has(c.id));
}

export function rotateComponents(page: readonly unknown[], ids: readonly string[], degrees: -90 | 90): ComponentRecord[] {
  return mapSelected(page, ids, (c) => ({ ...c, rotation: num(c.rotation, 0) + degrees }));
}

export function flipComponents(page: readonly unknown[], ids: readonly string[], axis: 'x' | 'y'): ComponentRecord[] {
  const key = axis === 'x' ? 'flipX' : 'flipY';
  return mapSelected(page, ids, (c) => ({ ...c, [key]: c[key] !== true }));
}

export type Alignment = 'left' | 'center-h' | 'right' | 'top' | 'center-v' | 'bottom' | 'distribute-h' | 'distribute-v';

export const kAlignments: readonly Alignment[] = ['left', 'center-h', 'right', 'top', 'center-v', 'bottom', 'distribute-h', 'distribute-v'];

// Two or more selected boxes line up (width 60, height 40 when absent). Connected pipes have no
// box of their own (their path is in canvas units) and stay out. The spacing entries have no rule
// and change nothing.
export function alignComponents(page: readonly unknown[], ids: readonly string[], how: Alignment): ComponentRecord[] {
  const wanted = new Set(ids);
  const list = drawn(page);
  const boxes = list.filter((c) => wanted.has(c.id) && !isConnectedPipe(c));
  if (boxes.length < 2 || how === 'distribute-h' || how === 'distribute-v') return list;
  const w = (c: ComponentRecord) => num(c.width, 60);
  const h = (c: ComponentRecord) => num(c.height, 40);
  const x = (c: ComponentRecord) => num(c.x, 0);
  const y = (c: ComponentRecord) => num(c.y, 0);
  const mean = (values: number[]) => values.reduce((a, b) => a + b, 0) / values.length;
  let place: (c: ComponentRecord) => Partial<ComponentRecord>;
  switch (how) {
    case 'left': {
      const left = Math.min(...boxes.map(x));
      place = () => ({ x: left });
      break;
    }
    case 'center-h': {
      const centre = mean(boxes.map((c) => x(c) + w(c) / 2));
      place = (c) => ({ x: centre - w(c) / 2 });
      break;
    }
    case 'right': {
      const right = Math.max(...boxes.map((c) => x(c) + w(c)));
      place = (c) => ({ x: right - w(c) });
      break;
    }
    case 'top': {
      const top = Math.min(...boxes.map(y));
      place = () => ({ y: top });
      break;
    }
    case 'center-v': {
      const middle = mean(boxes.map((c) => y(c) + h(c) / 2));
      place = (c) => ({ y: middle - h(c) / 2 });
      break;
    }
    case 'bottom': {
      const bottom = Math.max(...boxes.map((c) => y(c) + h(c)));
      place = (c) => ({ y: bottom - h(c) });
      break;
    }
  }
  const moved = new Set(boxes.map((c) => c.id));
  return list.map((c) => (moved.has(c.id) ? { ...c, ...place(c) } : c));
}

export function groupComponents(page: readonly unknown[], ids: readonly string[], now: number): ComponentRecord[] {
  const group = groupId(now);
  return mapSelected(page, ids, (c) => ({ ...c, groupId: group }));
}

export function ungroupComponents(page: readonly unknown[], ids: readonly string[]): ComponentRecord[] {
  return mapSelected(page, ids, (c) => {
    const { groupId: _dropped, ...rest } = c;
    return rest as ComponentRecord;
  });
}

export const isGrouped = (c: ComponentRecord | undefined) => typeof c?.groupId === 'string' && c.groupId !== '';

// The ones a menu entry acts on: the selection when the target is in it, else the target.
export function actedOn(target: string, selection: readonly string[]): string[] {
  return selection.includes(target) ? [...selection] : [target];
}

// Lock or unlock as the target is not or is locked; locked ones leave the selection.
export function toggleLock(page: readonly unknown[], target: string, selection: readonly string[]): { components: ComponentRecord[]; selection: string[] } {
  const list = drawn(page);
  const lock = list.find((c) => c.id === target)?.locked !== true;
  const ids = actedOn(target, selection);
  const components = mapSelected(list, ids, (c) => ({ ...c, locked: lock }));
  const locked = new Set(components.filter((c) => c.locked === true).map((c) => c.id));
  return { components, selection: selection.filter((id) => !locked.has(id)) };
}

// Front: the chosen ones, in their order, to the end of the list; back: to its start.
export function reorder(page: readonly unknown[], ids: readonly string[], where: 'front' | 'back'): ComponentRecord[] {
  const wanted = new Set(ids);
  const list = drawn(page);
  const moved = list.filter((c) => wanted.has(c.id));
  const rest = list.filter((c) => !wanted.has(c.id));
  return where === 'front' ? [...rest, ...moved] : [...moved, ...rest];
}
