// A counter that moves each time the document finished loading fonts: texts measured before
// read it and measure again.
import { useSyncExternalStore } from 'react';

import { fontsLoaded } from './textWidth';

let version = 0;
const listeners = new Set<() => void>();
let watching = false;

function bump(): void {
  version += 1;
  for (const listener of [...listeners]) listener();
}

function watch(): void {
  if (watching || typeof document === 'undefined') return;
  watching = true;
  void fontsLoaded().then(bump);
  (document as Document & { fonts?: FontFaceSet }).fonts?.addEventListener('loadingdone', bump);
}

function subscribe(listener: () => void): () => void {
  watch();
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useFontsVersion(): number {
  return useSyncExternalStore(subscribe, () => version, () => version);
}
