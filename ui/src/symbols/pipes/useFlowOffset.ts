// Moves a flow stroke's dash offset on the animation tick (the window's slow frames): only that
// attribute changes and its layer is redrawn once; paused windows keep the offset.
import type Konva from 'konva';
import { useEffect, type RefObject } from 'react';

import { animationsVisible } from '../../canvas/runtime/animationServices';
import type { CanvasWindow } from '../../canvas/editor/windowServices';
import { nextFlowOffset } from './pipeStroke';

export function useFlowOffset(node: RefObject<Konva.Path | null>, active: boolean, flowDirection: string, thickness: number): void {
  useEffect(() => {
    if (!active) return;
    const win = window as unknown as CanvasWindow;
    const frames = win.__SCADA_SLOW_FRAMES;
    if (!frames) return;
    let pending: number | undefined;
    const tick = () => {
      const path = node.current;
      if (path && animationsVisible(win)) {
        path.dashOffset(nextFlowOffset(path.dashOffset(), flowDirection, thickness));
        path.getLayer()?.batchDraw();
      }
      pending = frames.request(tick);
    };
    pending = frames.request(tick);
    return () => {
      if (pending !== undefined) frames.cancel(pending);
    };
  }, [active, flowDirection, thickness]);
}
