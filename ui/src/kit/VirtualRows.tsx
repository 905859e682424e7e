// A windowed list of fixed-height rows: only the rows in view (and a few around them) are in the
// document, so a table of 100,000 rows scrolls like one of fifty. One component, so that a
// library list can take its place without touching the screens.
import { forwardRef, useImperativeHandle, useLayoutEffect, useRef, useState, type ReactNode } from 'react';

export interface VirtualRowsProps {
  count: number;
  rowHeight: number;
  renderRow: (index: number) => ReactNode;
  overscan?: number;
  className?: string;
  testId?: string;
  onPointerMove?: (event: React.PointerEvent<HTMLDivElement>) => void;
}

export interface VirtualRowsHandle {
  element: () => HTMLDivElement | null;
  scrollBy: (px: number) => void;
}

export const VirtualRows = forwardRef<VirtualRowsHandle, VirtualRowsProps>(function VirtualRows(
  { count, rowHeight, renderRow, overscan = 8, className, testId, onPointerMove },
  ref,
) {
  const box = useRef<HTMLDivElement>(null);
  const [view, setView] = useState({ top: 0, height: 600 });
  useImperativeHandle(ref, () => ({ element: () => box.current, scrollBy: (px) => box.current?.scrollBy(0, px) }), []);
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const measure = () => setView({ top: el.scrollTop, height: el.clientHeight || 600 });
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(el);
    el.addEventListener('scroll', measure, { passive: true });
    return () => {
      observer?.disconnect();
      el.removeEventListener('scroll', measure);
    };
  }, []);
  const first = Math.max(0, Math.floor(view.top / rowHeight) - overscan);
  const last = Math.min(count, Math.ceil((view.top + view.height) / rowHeight) + overscan);
  const rows: ReactNode[] = [];
  for (let i = first; i < last; i++) {
    rows.push(
      <div key={i} style={{ position: 'absolute', top: i * rowHeight, left: 0, right: 0, height: rowHeight }}>
        {renderRow(i)}
      </div>,
    );
  }
  return (
    <div ref={box} className={className} data-testid={testId} style={{ overflowY: 'auto', position: 'relative', flex: 1, minHeight: 0 }} onPointerMove={onPointerMove}>
      <div style={{ height: count * rowHeight, position: 'relative' }}>{rows}</div>
    </div>
  );
});
