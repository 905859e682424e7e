// The two sides of the pipe fittings bench, chosen by the query: ?side=fast mounts the monitoring
// canvas with 2,000 fittings drawn by the plain pipe layer; ?side=shaded the same fittings as
// listening shaded symbols (each takes a click, so it stays an ordinary item). Both offer the same
// hook on window: hand the canvas a new list (every fitting moved by one unit).
import Konva from 'konva';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';

import { GraphicCanvas } from '../../ui/src/canvas/editor/GraphicCanvas';
import type { RuntimeComponent } from '../../ui/src/canvas/runtime/componentInputs';
import { setFastPipeDrawer } from '../../ui/src/canvas/runtime/fastPipes';
import { I18nProvider } from '../../ui/src/i18n/I18nProvider';
import { installSymbolRoles } from '../../ui/src/canvas/symbol';
import { symbolRegistry } from '../../ui/src/symbols/registry';
import { registerPipeFittings } from '../../ui/src/symbols/pipes';

// The application installs its symbol roles at start; this page stands in for it.
installSymbolRoles(symbolRegistry);

const query = new URLSearchParams(location.search);
const side = query.get('side') === 'shaded' ? 'shaded' : 'fast';
const kCount = Number(query.get('count') ?? 2000);
const kColumns = 50;
const kCanvas = { width: 1920, height: 1080 };
const kTypes = ['PipeH', 'PipeV', 'PipeElbowTR', 'PipeElbowTL', 'PipeElbowBR', 'PipeElbowBL', 'PipeTeeDown', 'PipeTeeUp', 'PipeTeeRight', 'PipeTeeLeft', 'PipeCross'];

registerPipeFittings();
if (side === 'shaded') setFastPipeDrawer(undefined);

const fittings = (dx: number): RuntimeComponent[] =>
  Array.from({ length: kCount }, (_, i) => ({
    id: `c${i}`,
    type: kTypes[i % kTypes.length],
    x: 10 + (i % kColumns) * 38 + dx,
    y: 10 + Math.floor(i / kColumns) * 26,
    width: 30,
    height: 20,
    ...(i % 3 === 0 ? { flipX: true, style: { pipeSize: 8 } } : {}),
    ...(side === 'shaded' ? { linkToPage: 'elsewhere' } : {}),
  }));

const hooks = window as unknown as { __bench: { rebuild: (dx: number) => void } };

function Side() {
  const [components, setComponents] = useState(() => fittings(0));
  hooks.__bench = { rebuild: (dx) => flushSync(() => setComponents(fittings(dx))) };
  return (
    <div style={{ width: '100vw', height: '100vh' }}>
      <GraphicCanvas
        components={components}
        canvasWidth={kCanvas.width}
        canvasHeight={kCanvas.height}
        isEditMode={false}
        theme="dark"
        zoom={100}
        registry={symbolRegistry}
        selectedPrefix=""
        onUpdate={(next) => setComponents(next)}
      />
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <Side />
  </I18nProvider>,
);
(window as unknown as { __Konva: typeof Konva }).__Konva = Konva;
