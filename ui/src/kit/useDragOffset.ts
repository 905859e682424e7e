// A dialog moved by its header: the offset from where it opened, and the header's pointer
// handlers (a press on a button of the header does not start a drag).
import { useRef, useState, type PointerEvent } from 'react';

export function useDragOffset() {
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const drag = useRef<{ x: number; y: number } | null>(null);
  const handlers = {
    onPointerDown: (event: PointerEvent<HTMLElement>) => {
      if ((event.target as HTMLElement).closest('button')) return;
      drag.current = { x: event.clientX - offset.x, y: event.clientY - offset.y };
      event.currentTarget.setPointerCapture(event.pointerId);
    },
    onPointerMove: (event: PointerEvent<HTMLElement>) => {
      if (drag.current) setOffset({ x: event.clientX - drag.current.x, y: event.clientY - drag.current.y });
    },
    onPointerUp: () => {
      drag.current = null;
    },
  };
  return { offset, setOffset, transform: `translate(${offset.x}px, ${offset.y}px)`, handlers };
}
