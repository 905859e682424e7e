// Hands the palette the symbol library's icon lookup (the palette sits below symbols/).
import type { ReactNode } from 'react';

import { PaletteIconContext } from '../../canvas/tools/palette/paletteIconSource';
import { paletteIcon } from '../../symbols/icons/paletteIcons';

export function PaletteIconsProvider({ children }: { children: ReactNode }) {
  return <PaletteIconContext.Provider value={paletteIcon}>{children}</PaletteIconContext.Provider>;
}
