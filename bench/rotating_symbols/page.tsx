// The rotating symbols bench page: a monitoring canvas with `count` running animated pumps and
// fans (static running values), every one turning on the shared tick.
import Konva from 'konva';
import { createRoot } from 'react-dom/client';

import { GraphicCanvas } from '../../ui/src/canvas/editor/GraphicCanvas';
import type { RuntimeComponent } from '../../ui/src/canvas/runtime/componentInputs';
import { I18nProvider } from '../../ui/src/i18n/I18nProvider';
import { installSymbolRoles } from '../../ui/src/canvas/symbol';
import { symbolRegistry } from '../../ui/src/symbols/registry';
import { registerRotatingSymbols } from '../../ui/src/symbols/rotating';

// The application installs its symbol roles at start; this page stands in for it.
installSymbolRoles(symbolRegistry);

const query = new URLSearchParams(location.search);
const kCount = Number(query.get('count') ?? 500);
const kColumns = 25;
const kCanvas = { width: 1920, height: 1600 };
const kTypes = ['Pump', 'CircPump', 'DrainPumpAnimated', 'InductionFan', 'ExhaustFan', 'MultistagePump', 'InductionFanCard', 'HVACFanAnimated'];

registerRotatingSymbols();

const symbols: RuntimeComponent[] = Array.from({ length: kCount }, (_, i) => ({
  id: `c${i}`,
  type: kTypes[i % kTypes.length],
  x: 10 + (i % kColumns) * 76,
  y: 10 + Math.floor(i / kColumns) * 76,
  width: 70,
  height: 70,
  val: 1,
}));

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <div style={{ width: '100vw', height: '100vh' }}>
      <GraphicCanvas components={symbols} canvasWidth={kCanvas.width} canvasHeight={kCanvas.height} isEditMode={false} theme="dark" zoom={100} registry={symbolRegistry} selectedPrefix="" onUpdate={() => undefined} />
    </div>
  </I18nProvider>,
);
(window as unknown as { __Konva: typeof Konva }).__Konva = Konva;
(window as unknown as { __bench: boolean }).__bench = true;
