// A windowed list of fixed-height rows over @tanstack/react-virtual: only the rows in view (and a
// few around them) are in the document, so a table of 100,000 rows scrolls like one of fifty.
// One component, so that the screens never see the library.
import { useVirtualizer } from '@tanstack/react-virtual';
import { forwardRef, useImperativeHandle, useRef, type ReactNode } from 'react';

export interface VirtualRowsProps {
  count: number;
  rowHeight: number;
  renderRow: (index: number) => ReactNode;
  // A key per row, so that a row keeps its element (and an input its focus) when rows above it
  // come or go; the index when none is given.
  rowKey?: (index: number) => string | number;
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
  { count, rowHeight, renderRow, rowKey, overscan = 8, className, testId, onPointerMove },
  ref,
) {
  const box = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count,
    getScrollElement: () => box.current,
    estimateSize: () => rowHeight,
    getItemKey: rowKey,
    overscan,
    // Before the first measurement (and where nothing measures): a window of about 600 px.
    initialRect: { width: 0, height: 600 },
  });
  useImperativeHandle(ref, () => ({ element: () => box.current, scrollBy: (px) => box.current?.scrollBy(0, px) }), []);
  return (
    <div ref={box} className={className} data-testid={testId} style={{ overflowY: 'auto', position: 'relative', flex: 1, minHeight: 0 }} onPointerMove={onPointerMove}>
      <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
        {virtualizer.getVirtualItems().map((item) => (
          <div key={item.key} style={{ position: 'absolute', top: item.start, left: 0, right: 0, height: rowHeight }}>
            {renderRow(item.index)}
          </div>
        ))}
      </div>
    </div>
  );
});
