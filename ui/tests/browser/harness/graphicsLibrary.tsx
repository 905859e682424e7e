// The component palette docked on a page of its own, for the graphics library's browser test: its
// library comes from the symbol listing command of the shell bridge the test stands in for.
import { createRoot } from 'react-dom/client';

import '../../../src/kit/theme.css';
import { kPaletteSymbols } from '../../../src/app/frame/paletteSymbols';
import { PaletteWindow } from '../../../src/canvas/tools/palette/PaletteWindow';
import { I18nProvider } from '../../../src/i18n/I18nProvider';

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <div style={{ height: '100vh' }}>
      <PaletteWindow open onClose={() => undefined} topOffset={0} symbols={kPaletteSymbols} />
    </div>
  </I18nProvider>,
);
