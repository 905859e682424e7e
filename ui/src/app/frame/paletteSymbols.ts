// The palette's share of the symbol library: the type vocabulary and the icons.
import type { PaletteSymbols } from '../../canvas/tools/palette/paletteSymbols';
import { hasOwnIcon, paletteIcon } from '../../symbols/icons/paletteIcons';
import { paletteVocabulary } from '../../symbols/registry';

export const kPaletteSymbols: PaletteSymbols = {
  vocabulary: paletteVocabulary,
  icon: (type) => (hasOwnIcon(type) ? paletteIcon(type) : undefined),
};
