// A DOM element laid over a canvas node: it follows the node's pan, zoom and rotation at every
// draw of its layer, and keeps its pointer input from the canvas below. Its content is a React
// root of its own (the canvas library's tree cannot hold DOM elements).
import type Konva from 'konva';
import { useEffect, useLayoutEffect, useRef, type ReactNode, type RefObject } from 'react';
import { createRoot, type Root } from 'react-dom/client';

const kStoppedEvents = ['pointerdown', 'pointerup', 'pointermove', 'mousedown', 'mouseup', 'mousemove', 'click', 'dblclick', 'touchstart', 'touchmove', 'touchend', 'contextmenu', 'wheel'] as const;

export function useHtmlOverlay(node: RefObject<Konva.Group | null>, size: { w: number; h: number }, content: ReactNode | null): void {
  const host = useRef<{ element: HTMLDivElement; root: Root } | null>(null);
  const shown = content !== null;

  useLayoutEffect(() => {
    const group = node.current;
    const stage = group?.getStage();
    if (!shown || !group || !stage) return;
    const element = document.createElement('div');
    element.className = 'tv-canvas-html';
    element.dataset.componentId = String(group.findAncestor('.canvas-item')?.id() ?? '');
    Object.assign(element.style, { position: 'absolute', left: '0', top: '0', transformOrigin: '0 0', zIndex: '1' });
    for (const name of kStoppedEvents) element.addEventListener(name, (e) => e.stopPropagation());
    (stage.content ?? stage.container()).appendChild(element);
    const root = createRoot(element);
    host.current = { element, root };
    const follow = () => {
      const m = group.getAbsoluteTransform().getMatrix();
      element.style.transform = `matrix(${m.join(',')})`;
      element.style.visibility = group.isVisible() ? '' : 'hidden';
    };
    follow();
    const layer = group.getLayer();
    layer?.on('draw.htmloverlay', follow);
    return () => {
      layer?.off('draw.htmloverlay', follow);
      host.current = null;
      // Unmounted after this render, which may still be one of the canvas's.
      queueMicrotask(() => {
        root.unmount();
        element.remove();
      });
    };
  }, [shown, node]);

  useEffect(() => {
    const h = host.current;
    if (!h || content === null) return;
    h.element.style.width = `${size.w}px`;
    h.element.style.height = `${size.h}px`;
    h.root.render(content);
  });
}
