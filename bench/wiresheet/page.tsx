// The wire sheet bench page: `blocks` blocks and `wires` wires in live mode (the moving dash), or
// with ?mode=bare the same wire lines dashed in one plain Konva layer, moved the same way.
import Konva from 'konva';
import { useEffect, useRef } from 'react';
import { createRoot } from 'react-dom/client';
import { Layer, Line, Stage } from 'react-konva';

import { SheetCanvas } from '../../ui/src/screens/wiresheet/editor/SheetCanvas';
import { sheetColors } from '../../ui/src/screens/wiresheet/editor/sheetColors';
import { wirePoints, type WireSheet } from '../../ui/src/screens/wiresheet/editor/sheetRules';

const query = new URLSearchParams(location.search);
const kBlocks = Number(query.get('blocks') ?? 2000);
const kWires = Number(query.get('wires') ?? 2500);
const kBare = query.get('mode') === 'bare';
const kTypes = ['Add', 'Multiply', 'Max', 'AND', 'OR', 'Compare'];
const kColumns = 50;

const sheet: WireSheet = {
  nodes: Array.from({ length: kBlocks }, (_, i) => ({ id: `b${i}`, type: kTypes[i % kTypes.length]!, x: (i % kColumns) * 220, y: Math.floor(i / kColumns) * 120, label: `B${i}` })),
  connections: [],
};
for (let i = 0; sheet.connections.length < kWires; i++) {
  const from = i % kBlocks;
  const to = (from + 1 + (i % 3)) % kBlocks;
  const pin = sheet.connections.length % 2 === 0 ? 'in1' : 'in2';
  sheet.connections.push({ id: `w${i}`, fromNode: `b${from}`, fromPin: kTypes[from % kTypes.length] === 'Compare' ? 'gt' : 'out', toNode: `b${to}`, toPin: pin });
}
const outputs = Object.fromEntries(sheet.nodes.map((n, i) => [n.id, { out: i * 0.5, gt: 1 }]));
const byId = new Map(sheet.nodes.map((n) => [n.id, n]));
const lines = sheet.connections.map((w) => wirePoints(w, byId)).filter((p): p is number[] => p !== null);
const view = { scale: 0.25, x: 0, y: 0 };

function Bare() {
  const layer = useRef<Konva.Layer>(null);
  useEffect(() => {
    let offset = 0;
    let frame = 0;
    const step = () => {
      frame = requestAnimationFrame(step);
      offset -= 0.5;
      for (const line of layer.current!.find('.bare')) (line as Konva.Line).dashOffset(offset);
      layer.current!.batchDraw();
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, []);
  return (
    <Stage width={1600} height={1000} scaleX={view.scale} scaleY={view.scale}>
      <Layer ref={layer} listening={false}>
        {lines.map((points, i) => (
          <Line key={i} name="bare" points={points} stroke="#34d399" strokeWidth={2} dash={[8, 8]} perfectDrawEnabled={false} />
        ))}
      </Layer>
    </Stage>
  );
}

const noop = () => undefined;
createRoot(document.getElementById('root')!).render(
  kBare ? (
    <Bare />
  ) : (
    <div style={{ position: 'relative', width: 1600, height: 1000 }}>
      <SheetCanvas
        sheet={sheet}
        width={1600}
        height={1000}
        view={view}
        onView={noop}
        colors={sheetColors('dark')}
        isEditMode={false}
        live
        outputs={outputs}
        selection={new Set()}
        selectedWire={null}
        captionOf={noop}
        texts={{ commentEmpty: '', displayOnly: '' }}
        onSelect={noop}
        onToggle={noop}
        onClearSelection={noop}
        onMove={noop}
        onConnect={noop}
        onSelectWire={noop}
        onDeleteWire={noop}
        onOpenSettings={noop}
        onContextMenu={noop}
        onDropBlock={noop}
        onWiring={noop}
      />
    </div>
  ),
);
(window as unknown as { __Konva: typeof Konva }).__Konva = Konva;
(window as unknown as { __bench: number }).__bench = lines.length;
