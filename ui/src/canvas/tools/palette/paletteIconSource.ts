// Where built-in items get their icons: the application hands in the symbol library's lookup
// (the palette never imports symbols/), as it hands the canvas its registry. Without one, every
// built-in item shows the plain circle.
import { createContext, useContext, type ReactElement } from 'react';

export type PaletteIconLookup = (type: string) => ReactElement | null;

export const PaletteIconContext = createContext<PaletteIconLookup | null>(null);

export function usePaletteIconLookup(): PaletteIconLookup | null {
  return useContext(PaletteIconContext);
}
