// The fast pipe layer of monitoring: the common fittings drawn as plain nodes in one layer that
// does not listen, built by the symbol library's drawer (handed in like the line stroke).
import type Konva from 'konva';

import type { RuntimeComponent } from './componentInputs';

export interface FastPipeEntry {
  component: RuntimeComponent;
  width: number;
  height: number;
  opacity: number;
}

export interface FastPipeDrawer {
  types: ReadonlySet<string>;
  // One node at the component's place, drawn as its edit-mode drawing is.
  build(entry: FastPipeEntry): Konva.Node;
}

let drawer: FastPipeDrawer | undefined;

export function setFastPipeDrawer(next: FastPipeDrawer | undefined): void {
  drawer = next;
}

export function fastPipeDrawer(): FastPipeDrawer | undefined {
  return drawer;
}

export interface FastPipeCandidate {
  type: string;
  isEditMode: boolean;
  // A fitting that takes clicks, shows a label or a stale mark stays an ordinary item.
  clickable: boolean;
  labelled: boolean;
  stale: boolean;
}

export function drawsOnFastLayer(c: FastPipeCandidate, types: ReadonlySet<string> | undefined): boolean {
  return !c.isEditMode && types !== undefined && types.has(c.type) && !c.clickable && !c.labelled && !c.stale;
}

// The layer is rebuilt only when what it shows changed.
export function sameFastEntries(a: readonly FastPipeEntry[], b: readonly FastPipeEntry[]): boolean {
  if (a.length !== b.length) return false;
  return a.every((e, i) => {
    const o = b[i]!;
    return e.component === o.component && e.width === o.width && e.height === o.height && e.opacity === o.opacity;
  });
}
