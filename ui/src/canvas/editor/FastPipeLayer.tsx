// The monitoring layer of the common fittings: plain nodes built by the drawer whenever the list
// changes, then drawn once. It never listens.
import type Konva from 'konva';
import { useLayoutEffect, useRef } from 'react';
import { Layer } from 'react-konva';

import { fastPipeDrawer, sameFastEntries, type FastPipeEntry } from '../runtime/fastPipes';

export function FastPipeLayer({ entries }: { entries: FastPipeEntry[] }) {
  const layer = useRef<Konva.Layer>(null);
  const shown = useRef<FastPipeEntry[]>([]);
  useLayoutEffect(() => {
    const node = layer.current;
    const drawer = fastPipeDrawer();
    if (!node || !drawer || sameFastEntries(shown.current, entries)) return;
    shown.current = entries;
    node.destroyChildren();
    for (const entry of entries) node.add(drawer.build(entry) as Konva.Shape);
    node.draw();
  });
  return <Layer ref={layer} name="fast-pipe-layer" listening={false} />;
}
