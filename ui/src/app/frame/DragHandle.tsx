import type { PointerEvent } from 'react';

// A sidebar's right edge: while dragged, each pointer x goes to `onDrag`.
export function DragHandle({ onDrag, width = 6 }: { onDrag: (x: number) => void; width?: number }) {
  const move = (event: PointerEvent<HTMLDivElement>) => {
    if (event.currentTarget.hasPointerCapture(event.pointerId)) onDrag(event.clientX);
  };
  return (
    <div
      className="tv-drag-handle"
      data-testid="sidebar-drag"
      style={{ width }}
      onPointerDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        event.currentTarget.setPointerCapture(event.pointerId);
      }}
      onPointerMove={move}
      onPointerUp={(event) => event.currentTarget.releasePointerCapture(event.pointerId)}
    />
  );
}
