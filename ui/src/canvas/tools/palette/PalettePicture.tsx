// An item's picture: library and user images as an <img> of their data URL (SVG never as
// markup), built-in types by the icon the symbol library hands in, a plain circle without one.
import { forwardRef } from 'react';

import { itemPicture, type PaletteItem } from './paletteItems';
import { usePaletteSymbols } from './paletteSymbols';

export const PalettePicture = forwardRef<HTMLImageElement & SVGSVGElement, { item: PaletteItem; className?: string }>(function PalettePicture(
  { item, className = 'tv-palette-picture' },
  ref,
) {
  const { icon } = usePaletteSymbols();
  const url = itemPicture(item);
  if (url) return <img ref={ref} className={className} src={url} alt="" draggable={false} />;
  const art = item.kind === 'builtin' ? icon?.(item.id) : undefined;
  if (art) {
    return (
      <span ref={ref as never} className={className} data-icon-of={item.id} aria-hidden="true">
        {art}
      </span>
    );
  }
  return (
    <svg ref={ref} className={className} viewBox="0 0 20 20" aria-hidden="true" data-icon-fallback="">
      <circle cx="10" cy="10" r="7" fill="none" stroke="currentColor" strokeWidth="1.5" />
    </svg>
  );
});
