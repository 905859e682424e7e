// Escape and Enter go to what is on top: the newest open layer (a dialog, an open menu) takes
// them, and the layers below do not see them. A layer without a handler still holds them, so a
// dialog that does not close by Escape does not let the one beneath it close instead.
import { useLayoutEffect, useRef } from 'react';

export interface LayerKeys {
  onEscape?: () => void;
  onEnter?: () => void;
}

const layers: Array<{ current: LayerKeys }> = [];

function onKey(event: KeyboardEvent): void {
  if (event.key !== 'Escape' && event.key !== 'Enter') return;
  const top = layers[layers.length - 1]?.current;
  const run = event.key === 'Escape' ? top?.onEscape : top?.onEnter;
  if (!run) return;
  event.preventDefault();
  run();
}

// Adds a layer on top; the returned function removes it (wherever it stands by then).
export function pushLayer(keys: { current: LayerKeys }): () => void {
  if (layers.length === 0) window.addEventListener('keydown', onKey, true);
  layers.push(keys);
  return () => {
    const at = layers.lastIndexOf(keys);
    if (at >= 0) layers.splice(at, 1);
    if (layers.length === 0) window.removeEventListener('keydown', onKey, true);
  };
}

// A layer while `active`, from the commit on (so a key pressed as it appears is not lost); the
// handlers are read when the key comes.
export function useKeyLayer(active: boolean, keys: LayerKeys): void {
  const latest = useRef(keys);
  latest.current = keys;
  useLayoutEffect(() => (active ? pushLayer(latest) : undefined), [active]);
}
