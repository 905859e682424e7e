// What the application hands the palette from the symbol library: the type vocabulary (built-in
// items and their labels) and the icon drawing of a built-in type.
import { createContext, useContext, type ReactElement } from 'react';

import { kNoVocabulary, type PaletteVocabulary } from './paletteCatalogue';

export interface PaletteSymbols {
  vocabulary: PaletteVocabulary;
  // The small line drawing of a type; without one the palette shows a circle.
  icon?: (type: string) => ReactElement | undefined;
}

export const kNoPaletteSymbols: PaletteSymbols = { vocabulary: kNoVocabulary };

export const PaletteSymbolsContext = createContext<PaletteSymbols>(kNoPaletteSymbols);

export const usePaletteSymbols = () => useContext(PaletteSymbolsContext);
