// Every palette icon in a grid under its type, and the shipped pictures the image types load,
// for the browser tests' screenshot; and palette tiles given the icons as the frame gives them.
import { createRoot } from 'react-dom/client';

import '../../../src/kit/theme.css';
import '../../../src/canvas/tools/palette/palette.css';
import { kPaletteSymbols } from '../../../src/app/frame/paletteSymbols';
import { PaletteItemTile } from '../../../src/canvas/tools/palette/PaletteItemTile';
import { PaletteSymbolsContext } from '../../../src/canvas/tools/palette/paletteSymbols';
import { kPaletteIconTypes } from '../../../src/symbols/icons/paletteItemIds';
import { paletteIcon } from '../../../src/symbols/icons/paletteIcons';
import { kShippedPictureFiles } from '../../../src/symbols/icons/shippedIcons';

const kTileTypes = ['CentrifugalPump', 'WaterReservoirAB', 'PipeElbowTR', 'NoSuchType'];

const cell = { width: 92, display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 4, fontSize: 9, color: '#cbd5e1', overflow: 'hidden' } as const;

function Page() {
  return (
    <div style={{ background: '#0f172a', padding: 12, fontFamily: 'sans-serif' }}>
      <div id="icons" style={{ display: 'grid', gridTemplateColumns: 'repeat(14, 92px)', gap: 8 }}>
        {kPaletteIconTypes.map((type) => (
          <div key={type} style={cell} data-type={type}>
            <span style={{ width: 40, height: 40, color: '#e2e8f0', display: 'block' }}>{paletteIcon(type)}</span>
            <span>{type}</span>
          </div>
        ))}
      </div>
      <div id="tiles" style={{ display: 'flex', gap: 8, marginTop: 16, width: 400 }}>
        <PaletteSymbolsContext.Provider value={kPaletteSymbols}>
          {kTileTypes.map((type) => (
            <PaletteItemTile key={type} item={{ kind: 'builtin', key: type, id: type, label: type }} armed={false} onActivate={() => undefined} onPreview={() => undefined} />
          ))}
        </PaletteSymbolsContext.Provider>
      </div>
      <div id="pictures" style={{ display: 'flex', gap: 16, marginTop: 16, alignItems: 'flex-end', background: '#334155', padding: 8 }}>
        {kShippedPictureFiles.map((file) => (
          <figure key={file} style={{ margin: 0, color: '#e2e8f0', fontSize: 10 }}>
            <img src={file} alt="" data-file={file} style={{ height: 120, display: 'block' }} />
            <figcaption>{file}</figcaption>
          </figure>
        ))}
      </div>
    </div>
  );
}

createRoot(document.getElementById('root')!).render(<Page />);
