// The members of a group pseudo-item, beside it: 70-pixel tiles, at most four to a row, each
// draggable and armable like an item.
import type { ArmedItem } from '../placement';
import { PaletteItemTile } from './PaletteItemTile';
import { isArmed, type BuiltinItem, type PaletteItem } from './paletteItems';

export const kPopupColumns = 4;
export const kPopupTile = 70;
export const popupWidth = (count: number) => Math.min(kPopupColumns, Math.max(1, count)) * (kPopupTile + 2) + 12;

export interface PaletteGroupPopupProps {
  item: BuiltinItem;
  x: number;
  y: number;
  armed: ArmedItem | null;
  onActivate: (item: PaletteItem, anchor: DOMRect) => void;
  onPreview: (item: PaletteItem, anchor: DOMRect) => void;
}

export function PaletteGroupPopup({ item, x, y, armed, onActivate, onPreview }: PaletteGroupPopupProps) {
  const members = item.members ?? [];
  return (
    <div className="tv-palette-popup" data-palette-popup="group" data-testid="palette-group-popup" style={{ left: x, top: y }}>
      <div className="tv-palette-popup-grid" style={{ ['--cols' as string]: Math.min(kPopupColumns, Math.max(1, members.length)) }}>
        {members.map((m) => (
          <PaletteItemTile key={`${m.key}:${m.id}`} item={m} armed={isArmed(armed, m)} onActivate={onActivate} onPreview={onPreview} />
        ))}
      </div>
    </div>
  );
}
