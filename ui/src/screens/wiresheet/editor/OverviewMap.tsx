// A 200 x 150 map of the whole sheet with the visible area; pressing or dragging on it centres
// the view there.
import { useRef } from 'react';

import { blockType } from '../catalogue/catalogue';
import { blockSize, overviewBounds, type WireSheet } from './sheetRules';
import type { SheetView } from './SheetCanvas';

export interface OverviewMapProps {
  sheet: WireSheet;
  view: SheetView;
  width: number;
  height: number;
  onCentre: (x: number, y: number) => void;
}

const kW = 200;
const kH = 150;

export function OverviewMap({ sheet, view, width, height, onCentre }: OverviewMapProps) {
  const b = overviewBounds(sheet);
  const k = Math.min(kW / b.w, kH / b.h);
  const pressed = useRef(false);
  const at = (e: React.PointerEvent<SVGSVGElement>) => {
    const r = e.currentTarget.getBoundingClientRect();
    onCentre(b.x + (e.clientX - r.left) / k, b.y + (e.clientY - r.top) / k);
  };
  const visible = { x: -view.x / view.scale, y: -view.y / view.scale, w: width / view.scale, h: height / view.scale };
  return (
    <svg
      className="tv-ws-overview"
      width={kW}
      height={kH}
      data-testid="ws-overview"
      onPointerDown={(e) => {
        pressed.current = true;
        e.currentTarget.setPointerCapture(e.pointerId);
        at(e);
      }}
      onPointerMove={(e) => pressed.current && at(e)}
      onPointerUp={() => (pressed.current = false)}
    >
      {sheet.nodes.map((n) => {
        const s = blockSize(n);
        return <rect key={n.id} x={(n.x - b.x) * k} y={(n.y - b.y) * k} width={Math.max(1, s.w * k)} height={Math.max(1, s.h * k)} fill={blockType(n.type)?.color ?? '#888'} />;
      })}
      <rect x={(visible.x - b.x) * k} y={(visible.y - b.y) * k} width={visible.w * k} height={visible.h * k} fill="none" stroke="#f59e0b" strokeWidth={1.5} />
    </svg>
  );
}
