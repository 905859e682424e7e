// An item's picture: library and user images as an <img> of their data URL (SVG never as
// markup), built-in types by the icon the symbol library hands in, a plain circle without one.
import { cloneElement, forwardRef, type ReactElement, type Ref, type SVGProps } from 'react';

import { itemPicture, type PaletteItem } from './paletteItems';
import { usePaletteSymbols } from './paletteSymbols';

export const PalettePicture = forwardRef<HTMLImageElement & SVGSVGElement, { item: PaletteItem; className?: string }>(function PalettePicture(
  { item, className = 'tv-palette-picture' },
  ref,
) {
  const { icon: lookup } = usePaletteSymbols();
  const url = itemPicture(item);
  if (url) return <img ref={ref} className={className} src={url} alt="" draggable={false} />;
  const icon = item.kind === 'builtin' ? lookup?.(item.id) : undefined;
  if (icon) return cloneElement(icon as ReactElement<SVGProps<SVGSVGElement> & { ref?: Ref<SVGSVGElement> }>, { ref, className });
  return (
    <svg ref={ref} className={className} viewBox="0 0 20 20" aria-hidden="true" data-icon-fallback="">
      <circle cx="10" cy="10" r="7" fill="none" stroke="currentColor" strokeWidth="1.5" />
    </svg>
  );
});
