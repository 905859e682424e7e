// One palette item: a copy drag with its picture centred under the pointer, a click to arm or
// open its members, a right click for the preview.
import { useRef, type MouseEvent } from 'react';

import { writePayload } from '../placement';
import { PalettePicture } from './PalettePicture';
import { placementOf, type PaletteItem } from './paletteItems';

export interface PaletteItemTileProps {
  item: PaletteItem;
  armed: boolean;
  onActivate: (item: PaletteItem, anchor: DOMRect) => void;
  onPreview: (item: PaletteItem, anchor: DOMRect) => void;
}

export function PaletteItemTile({ item, armed, onActivate, onPreview }: PaletteItemTileProps) {
  const picture = useRef<HTMLImageElement & SVGSVGElement>(null);
  const pseudo = item.kind === 'builtin' && !!item.members;
  const rect = (e: MouseEvent<HTMLElement>) => e.currentTarget.getBoundingClientRect();
  return (
    <div
      className={`tv-palette-item${armed ? ' armed' : ''}`}
      data-palette-item={item.key}
      data-testid="palette-item"
      data-armed={armed ? 'true' : 'false'}
      title={item.label}
      draggable={!pseudo}
      onDragStart={(e) => {
        if (pseudo) return;
        writePayload(e.dataTransfer, placementOf(item));
        e.dataTransfer.effectAllowed = 'copy';
        const el = picture.current;
        if (el) {
          const box = el.getBoundingClientRect();
          e.dataTransfer.setDragImage(el, box.width / 2, box.height / 2);
        }
      }}
      onClick={(e) => onActivate(item, rect(e))}
      onContextMenu={(e) => {
        // The preview only: not the menus of whatever holds the palette.
        e.preventDefault();
        e.stopPropagation();
        onPreview(item, rect(e));
      }}
    >
      <PalettePicture ref={picture} item={item} />
      <span className="tv-palette-item-label">{item.label}</span>
    </div>
  );
}
