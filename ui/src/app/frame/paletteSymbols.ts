// The palette's share of the symbol library: the type vocabulary and the icons.
import type { PaletteSymbols } from '../../canvas/tools/palette/paletteSymbols';
import { hasOwnIcon, paletteIcon } from '../../symbols/icons/paletteIcons';
import { kPaletteVocabulary } from '../../symbols/vocabulary';

export const kPaletteSymbols: PaletteSymbols = {
  vocabulary: kPaletteVocabulary,
  icon: (type) => (hasOwnIcon(type) ? paletteIcon(type) : undefined),
};
