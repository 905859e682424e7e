// What the main canvas keeps of a component the worker draws: an invisible hit area (for its
// clicks, its caption and its stale mark) where it has bindings, a click action or a caption.
import { createElement } from 'react';
import { Rect } from 'react-konva';

import type { SymbolRenderer } from '../symbol';
import { isPlainImage } from './workerTypes';

export const workerHitArea: SymbolRenderer = (inputs) => createElement(Rect, { width: inputs.w, height: inputs.h, fill: 'transparent', name: 'worker-hit-area' });

export function keepsMainNode(component: Record<string, unknown>, clickable: boolean, labelled: boolean): boolean {
  return isPlainImage(component) || clickable || labelled;
}
