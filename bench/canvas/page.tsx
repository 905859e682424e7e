// The sides of the canvas bench on one page, chosen by the query: ?side=canvas mounts the
// page canvas with the components, ?side=bare a bare konva stage with the same shapes (a group of
// a rectangle and a text each). ?mode=edit or ?mode=view. Both sides offer the same hooks on
// window, which the bench script drives. The render worker's sides: ?side=worker and
// ?side=workeroff mount the canvas in monitoring with bound value boxes, with the render worker
// and without it; ?side=offscreen a bare OffscreenCanvas worker drawing the same boxes.
import Konva from 'konva';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';

import { GraphicCanvas } from '../../ui/src/canvas/editor/GraphicCanvas';
import type { RuntimeComponent } from '../../ui/src/canvas/runtime/componentInputs';
import { createSymbolRegistry, installSymbolRoles, kPlaceholderFill, kPlaceholderText } from '../../ui/src/canvas/symbol';
import { I18nProvider } from '../../ui/src/i18n/I18nProvider';
import { liveValues } from '../../ui/src/polling/liveValues';
import { updateTagStore } from '../../ui/src/polling/tagValues';
import { registerFoundationSymbols } from '../../ui/src/symbols/foundation';
import { symbolRegistry } from '../../ui/src/symbols/registry';

// The application installs its symbol roles at start; this page stands in for it.
installSymbolRoles(symbolRegistry);

const query = new URLSearchParams(location.search);
const isEditMode = query.get('mode') === 'edit';
const kCount = Number(query.get('count') ?? 2000);
const kColumns = 50;
const kCanvas = { width: 1920, height: 1080 };
const kSize = { width: 30, height: 20 };
const kType = 'Pump';

// A grid of 50 columns: the first row is the 50 the drag selects.
const initial: RuntimeComponent[] = Array.from({ length: kCount }, (_, i) => ({
  id: `c${i}`,
  type: kType,
  x: 10 + (i % kColumns) * 38,
  y: 10 + Math.floor(i / kColumns) * 26,
  width: kSize.width,
  height: kSize.height,
  tags: { val: `T_${i}` },
}));

let round = 0;
function publishValues() {
  round++;
  const group: Record<string, { value: number }> = {};
  for (let i = 0; i < kCount; i++) group[`T_${i}`] = { value: round * 1000 + i };
  updateTagStore(liveValues, { AI: group } as never);
}
publishValues();

interface Hooks {
  // Each side changes what it was asked to and returns once its change is committed; the script
  // then waits for the layers' draw.
  edit: (x: number) => void;
  tags: () => void;
}
const hooks = window as unknown as { __bench: Hooks };

const registry = createSymbolRegistry({ default: { w: kSize.width, h: kSize.height } });

function CanvasSide() {
  const [components, setComponents] = useState(initial);
  // One component's x changed, as the project store hands the canvas a new list.
  hooks.__bench = {
    edit: (x) => flushSync(() => setComponents((list) => list.map((c, i) => (i === 7 ? { ...c, x } : c)))),
    tags: () => flushSync(() => {
      publishValues();
      liveValues.changed();
    }),
  };
  return (
    <div style={{ width: '100vw', height: '100vh' }}>
      <GraphicCanvas
        components={components}
        canvasWidth={kCanvas.width}
        canvasHeight={kCanvas.height}
        isEditMode={isEditMode}
        theme="dark"
        zoom={100}
        registry={registry}
        selectedPrefix=""
        onUpdate={(next) => setComponents(next)}
      />
    </div>
  );
}

function bareSide() {
  const root = document.getElementById('root')!;
  const width = window.innerWidth;
  const scale = width / kCanvas.width;
  const stage = new Konva.Stage({ container: root, width, height: kCanvas.height * scale, scaleX: scale, scaleY: scale });
  const layer = new Konva.Layer();
  stage.add(layer);
  layer.add(new Konva.Rect({ width: kCanvas.width, height: kCanvas.height, fill: '#0f172a' }));
  const groups: Konva.Group[] = [];
  const texts: Konva.Text[] = [];
  for (const c of initial) {
    const group = new Konva.Group({ id: String(c.id), x: c.x as number, y: c.y as number, draggable: isEditMode });
    group.add(new Konva.Rect({ width: kSize.width, height: kSize.height, fill: kPlaceholderFill, stroke: kPlaceholderText, strokeWidth: 1 }));
    const text = new Konva.Text({ text: kType, width: kSize.width, height: kSize.height, align: 'center', verticalAlign: 'middle', fill: kPlaceholderText, fontSize: 8 });
    group.add(text);
    layer.add(group);
    groups.push(group);
    texts.push(text);
  }
  // The first row moves with its first component.
  const lead = groups[0]!;
  let from: { x: number; y: number }[] = [];
  lead.on('dragstart', () => (from = groups.slice(1, kColumns).map((g) => g.position())));
  lead.on('dragmove', () => {
    const dx = lead.x() - (initial[0]!.x as number);
    const dy = lead.y() - (initial[0]!.y as number);
    groups.slice(1, kColumns).forEach((g, i) => g.position({ x: from[i]!.x + dx, y: from[i]!.y + dy }));
  });
  const values = () => liveValues.values!;
  hooks.__bench = {
    edit: (x) => {
      groups[7]!.x(x);
      layer.batchDraw();
    },
    tags: () => {
      publishValues();
      const v = values();
      for (let i = 0; i < texts.length; i++) texts[i]!.text(String(v[`T_${i}`]));
      layer.batchDraw();
    },
  };
  layer.draw();
}

// Bound value boxes in the same grid.
const kBoxes: RuntimeComponent[] = initial.map((c) => ({ ...c, type: 'ValueBox', style: { fontSize: 10, decimals: 0, backgroundColor: '#334155' } }));

function WorkerSide() {
  hooks.__bench = {
    edit: () => undefined,
    tags: () => flushSync(() => {
      publishValues();
      liveValues.changed();
    }),
  };
  return (
    <div style={{ width: '100vw', height: '100vh' }}>
      <GraphicCanvas components={kBoxes} canvasWidth={kCanvas.width} canvasHeight={kCanvas.height} isEditMode={false} theme="dark" zoom={100} registry={symbolRegistry} selectedPrefix="" onUpdate={() => undefined} />
    </div>
  );
}

function offscreenSide() {
  const root = document.getElementById('root')!;
  const element = document.createElement('canvas');
  element.width = kCanvas.width;
  element.height = kCanvas.height;
  root.append(element);
  const worker = new Worker(new URL('./offscreenWorker.ts', import.meta.url), { type: 'module' });
  const canvas = element.transferControlToOffscreen();
  const values = () => kBoxes.map((_, i) => String(liveValues.values![`T_${i}`]));
  worker.postMessage({ type: 'init', canvas, boxes: kBoxes.map((c, i) => ({ x: c.x, y: c.y, w: kSize.width, h: kSize.height, text: values()[i] })) }, [canvas]);
  hooks.__bench = {
    edit: () => undefined,
    tags: () => {
      publishValues();
      worker.postMessage({ type: 'values', values: values() });
    },
  };
  // The bench waits for a stage; this side has none of its own.
  (window as unknown as { __offscreen: boolean }).__offscreen = true;
}

const side = query.get('side');
if (side === 'worker' || side === 'workeroff') {
  if (side === 'workeroff') (window as unknown as { __TAVRIX_RENDER_WORKER_OFF__: boolean }).__TAVRIX_RENDER_WORKER_OFF__ = true;
  registerFoundationSymbols();
  createRoot(document.getElementById('root')!).render(
    <I18nProvider>
      <WorkerSide />
    </I18nProvider>,
  );
} else if (side === 'offscreen') offscreenSide();
else if (side === 'bare') bareSide();
else
  createRoot(document.getElementById('root')!).render(
    <I18nProvider>
      <CanvasSide />
    </I18nProvider>,
  );
(window as unknown as { __Konva: typeof Konva }).__Konva = Konva;
