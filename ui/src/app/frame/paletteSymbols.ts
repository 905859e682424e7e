// The palette's share of the symbol library: the type vocabulary (and the icons once drawn).
import type { PaletteSymbols } from '../../canvas/tools/palette/paletteSymbols';
import { kPaletteVocabulary } from '../../symbols/vocabulary';

export const kPaletteSymbols: PaletteSymbols = { vocabulary: kPaletteVocabulary };
