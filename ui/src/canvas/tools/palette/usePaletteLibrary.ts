// The library symbols, listed afresh each time the palette opens; a failed listing is empty.
import { useEffect, useState } from 'react';

import { getSvgSymbols, type SymbolEntry } from '../../../api/symbols';

export function usePaletteLibrary(open: boolean, list: () => Promise<SymbolEntry[]> = getSvgSymbols) {
  const [library, setLibrary] = useState<SymbolEntry[]>([]);
  const [ready, setReady] = useState(false);
  useEffect(() => {
    if (!open) return;
    let live = true;
    setReady(false);
    list()
      .catch(() => [])
      .then((entries) => {
        if (!live) return;
        setLibrary(entries);
        setReady(true);
      });
    return () => {
      live = false;
    };
  }, [open]);
  return { library, ready };
}
