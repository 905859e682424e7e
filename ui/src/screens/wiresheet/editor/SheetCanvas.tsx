// The wire sheet's Konva stage: the dot grid, the wires, the blocks, the wire being drawn and the
// selection rectangle; pan with the middle or right button, zoom with the wheel. While live, a
// layer of its own carries the moving dash, so the blocks are not redrawn for it.
import type Konva from 'konva';
import { useEffect, useMemo, useRef, useState } from 'react';
import { Layer, Line, Rect, Shape, Stage } from 'react-konva';

import { blockType } from '../catalogue/catalogue';
import { pinTexts, SheetBlock } from './SheetBlock';
import type { SheetColors } from './sheetColors';
import { blockSize, pinPoint, blockPins, wirePoints, wireRoute, wheelZoom, type SheetNode, type SheetWire, type WireSheet } from './sheetRules';

export interface SheetView {
  scale: number;
  x: number;
  y: number;
}

export interface SheetCanvasProps {
  sheet: WireSheet;
  width: number;
  height: number;
  view: SheetView;
  onView: (view: SheetView) => void;
  colors: SheetColors;
  isEditMode: boolean;
  live: boolean;
  outputs: Readonly<Record<string, Readonly<Record<string, number | null>>>>;
  selection: ReadonlySet<string>;
  selectedWire: string | null;
  captionOf: (node: SheetNode) => string | undefined;
  texts: { commentEmpty: string; displayOnly: string };
  onSelect: (ids: string[], additive: boolean) => void;
  onToggle: (id: string) => void;
  onClearSelection: () => void;
  onMove: (ids: ReadonlySet<string>, dx: number, dy: number) => void;
  onConnect: (wire: Omit<SheetWire, 'id'>) => void;
  onSelectWire: (id: string | null) => void;
  onDeleteWire: (id: string) => void;
  onOpenSettings: (id: string) => void;
  onContextMenu: (id: string, clientX: number, clientY: number) => void;
  onDropBlock: (type: string, x: number, y: number) => void;
  onWiring: (wiring: boolean) => void;
}

interface Wiring {
  node: string;
  side: 'in' | 'out';
  pin: string;
  from: { x: number; y: number };
  to: { x: number; y: number };
}

export const kBlockDragType = 'application/x-tavrix-ws-block';

// Grid dots every 40 units over the visible area.
function drawGrid(ctx: Konva.Context, shape: Konva.Shape, view: SheetView, width: number, height: number, color: string) {
  const step = 40;
  const x0 = Math.floor(-view.x / view.scale / step) * step;
  const y0 = Math.floor(-view.y / view.scale / step) * step;
  const x1 = (width - view.x) / view.scale;
  const y1 = (height - view.y) / view.scale;
  // Too many dots at a far zoom say nothing.
  if ((x1 - x0) / step * ((y1 - y0) / step) > 40_000) return;
  ctx.beginPath();
  for (let x = x0; x <= x1; x += step) for (let y = y0; y <= y1; y += step) ctx.rect(x - 1, y - 1, 2, 2);
  ctx.fillStyle = color;
  ctx.fill();
  void shape;
}

export function SheetCanvas(p: SheetCanvasProps) {
  const stageRef = useRef<Konva.Stage>(null);
  const dashLayer = useRef<Konva.Layer>(null);
  const [wiring, setWiring] = useState<Wiring | null>(null);
  const wiringRef = useRef<Wiring | null>(null);
  wiringRef.current = wiring;
  const [band, setBand] = useState<{ x0: number; y0: number; x1: number; y1: number; additive: boolean } | null>(null);
  const pan = useRef<{ x: number; y: number; vx: number; vy: number } | null>(null);
  const [drag, setDrag] = useState<{ ids: ReadonlySet<string>; dx: number; dy: number } | null>(null);

  // Blocks as drawn: a block being dragged (with its selection) at its dragged place.
  const nodes = useMemo(() => {
    const known = p.sheet.nodes.filter((n) => blockType(n.type));
    if (!drag) return known;
    return known.map((n) => (drag.ids.has(n.id) ? { ...n, x: n.x + drag.dx, y: n.y + drag.dy } : n));
  }, [p.sheet.nodes, drag]);
  const byId = useMemo(() => new Map(nodes.map((n) => [n.id, n])), [nodes]);
  const wires = useMemo(
    () => p.sheet.connections.map((w) => ({ wire: w, points: wirePoints(w, byId) })).filter((w): w is { wire: SheetWire; points: number[] } => w.points !== null),
    [p.sheet.connections, byId],
  );
  const feeds = useMemo(() => new Map(p.sheet.connections.map((c) => [`${c.toNode}\u0000${c.toPin}`, { node: c.fromNode, pin: c.fromPin }])), [p.sheet.connections]);

  // The moving dash: 0.5 unit per frame, paused while the document is hidden.
  useEffect(() => {
    if (!p.live) return;
    let offset = 0;
    let frame = 0;
    const step = () => {
      frame = requestAnimationFrame(step);
      if (document.hidden) return;
      const layer = dashLayer.current;
      if (!layer) return;
      offset -= 0.5;
      for (const line of layer.find('.ws-dash')) (line as Konva.Line).dashOffset(offset);
      layer.batchDraw();
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [p.live]);

  const toSheet = () => {
    const stage = stageRef.current;
    const pos = stage?.getPointerPosition();
    if (!stage || !pos) return null;
    return { x: (pos.x - p.view.x) / p.view.scale, y: (pos.y - p.view.y) / p.view.scale };
  };

  const finishWiring = (node: SheetNode, side: 'in' | 'out', pin: string) => {
    const w = wiringRef.current;
    setWiring(null);
    p.onWiring(false);
    // Only from one side to the other, between two blocks; the output end is the source.
    if (!w || w.side === side || w.node === node.id) return;
    if (w.side === 'out') p.onConnect({ fromNode: w.node, fromPin: w.pin, toNode: node.id, toPin: pin });
    else p.onConnect({ fromNode: node.id, fromPin: pin, toNode: w.node, toPin: w.pin });
  };

  const onStageDown = (e: Konva.KonvaEventObject<MouseEvent>) => {
    const stage = stageRef.current!;
    if (e.evt.button === 1 || e.evt.button === 2) {
      pan.current = { x: e.evt.clientX, y: e.evt.clientY, vx: p.view.x, vy: p.view.y };
      return;
    }
    if (e.target !== stage || e.evt.button !== 0) return;
    p.onSelectWire(null);
    const at = toSheet();
    if (!p.isEditMode || !at) return;
    if (!e.evt.shiftKey) p.onClearSelection();
    setBand({ x0: at.x, y0: at.y, x1: at.x, y1: at.y, additive: e.evt.shiftKey });
  };

  const onStageMove = (e: Konva.KonvaEventObject<MouseEvent>) => {
    if (pan.current) {
      const start = pan.current;
      p.onView({ ...p.view, x: start.vx + e.evt.clientX - start.x, y: start.vy + e.evt.clientY - start.y });
      return;
    }
    const at = toSheet();
    if (!at) return;
    if (wiringRef.current) setWiring({ ...wiringRef.current, to: at });
    if (band) setBand({ ...band, x1: at.x, y1: at.y });
  };

  const onStageUp = () => {
    pan.current = null;
    if (wiringRef.current) {
      setWiring(null);
      p.onWiring(false);
    }
    if (band) {
      const x0 = Math.min(band.x0, band.x1);
      const x1 = Math.max(band.x0, band.x1);
      const y0 = Math.min(band.y0, band.y1);
      const y1 = Math.max(band.y0, band.y1);
      if (x1 - x0 > 2 || y1 - y0 > 2) {
        const hit = nodes.filter((n) => {
          const s = blockSize(n);
          return n.x < x1 && n.x + s.w > x0 && n.y < y1 && n.y + s.h > y0;
        });
        p.onSelect(hit.map((n) => n.id), band.additive);
      }
      setBand(null);
    }
  };

  const onWheel = (e: Konva.KonvaEventObject<WheelEvent>) => {
    e.evt.preventDefault();
    const pos = stageRef.current?.getPointerPosition();
    if (!pos) return;
    const scale = wheelZoom(p.view.scale, e.evt.deltaY < 0);
    const ax = (pos.x - p.view.x) / p.view.scale;
    const ay = (pos.y - p.view.y) / p.view.scale;
    p.onView({ scale, x: pos.x - ax * scale, y: pos.y - ay * scale });
  };

  const blockIdOf = (target: Konva.Node): string | null => {
    let n: Konva.Node | null = target;
    while (n && !n.hasName('ws-block')) n = n.getParent();
    return n ? n.id() : null;
  };

  const wiringLine = wiring
    ? wiring.side === 'out'
      ? [wiring.from.x, wiring.from.y, wiring.to.x, wiring.to.y]
      : [wiring.to.x, wiring.to.y, wiring.from.x, wiring.from.y]
    : null;

  return (
    <div
      className="tv-ws-stage"
      onDragOver={(e) => {
        if (p.isEditMode && e.dataTransfer.types.includes(kBlockDragType)) e.preventDefault();
      }}
      onDrop={(e) => {
        const type = e.dataTransfer.getData(kBlockDragType);
        if (!type || !p.isEditMode) return;
        e.preventDefault();
        const rect = (e.currentTarget as HTMLElement).getBoundingClientRect();
        p.onDropBlock(type, (e.clientX - rect.left - p.view.x) / p.view.scale, (e.clientY - rect.top - p.view.y) / p.view.scale);
      }}
      onContextMenu={(e) => e.preventDefault()}
    >
      <Stage
        ref={stageRef}
        width={p.width}
        height={p.height}
        scaleX={p.view.scale}
        scaleY={p.view.scale}
        x={p.view.x}
        y={p.view.y}
        onMouseDown={onStageDown}
        onMouseMove={onStageMove}
        onMouseUp={onStageUp}
        onWheel={onWheel}
        onDblClick={(e) => {
          const id = blockIdOf(e.target);
          if (id && p.isEditMode) p.onOpenSettings(id);
        }}
        onContextMenu={(e) => {
          e.evt.preventDefault();
          const id = blockIdOf(e.target);
          if (id && p.isEditMode) p.onContextMenu(id, e.evt.clientX, e.evt.clientY);
        }}
      >
        <Layer listening={false}>
          <Shape sceneFunc={(ctx, shape) => drawGrid(ctx, shape, p.view, p.width, p.height, p.colors.grid)} />
        </Layer>
        <Layer>
          {wires.map(({ wire, points }) => {
            const selected = wire.id === p.selectedWire;
            return (
              <Line
                key={wire.id}
                name="ws-wire"
                id={wire.id}
                points={points}
                stroke={selected ? p.colors.wireSelected : p.colors.wire}
                strokeWidth={selected ? 4 : 2}
                hitStrokeWidth={10}
                opacity={p.live ? 0.35 : 1}
                perfectDrawEnabled={false}
                onClick={(e) => {
                  if (!p.isEditMode || e.evt.button !== 0) return;
                  e.cancelBubble = true;
                  p.onSelectWire(wire.id);
                }}
                onContextMenu={(e) => {
                  e.evt.preventDefault();
                  e.cancelBubble = true;
                  if (p.isEditMode) p.onDeleteWire(wire.id);
                }}
              />
            );
          })}
        </Layer>
        {p.live && (
          <Layer ref={dashLayer} listening={false}>
            {wires.map(({ wire, points }) => (
              <Line key={wire.id} name="ws-dash" points={points} stroke={p.colors.live} strokeWidth={2} dash={[8, 8]} perfectDrawEnabled={false} />
            ))}
          </Layer>
        )}
        <Layer>
          {nodes.map((node) => {
            const live = p.live ? pinTexts(node, feeds, p.outputs) : undefined;
            const type = blockType(node.type);
            return (
              <SheetBlock
                key={node.id}
                node={node}
                colors={p.colors}
                selected={p.selection.has(node.id)}
                draggable={p.isEditMode}
                inputValues={live?.inputValues}
                outputValues={live?.outputValues}
                caption={p.captionOf(node)}
                commentEmpty={p.texts.commentEmpty}
                displayOnly={type && !type.engine && node.type !== 'Comment' ? p.texts.displayOnly : undefined}
                onPinDown={(n, side, pin) => {
                  if (!p.isEditMode) return;
                  const pins = blockPins(n);
                  const at = pinPoint(n, side, side === 'in' ? pins.inputs.indexOf(pin) : pins.outputs.indexOf(pin));
                  setWiring({ node: n.id, side, pin, from: at, to: at });
                  p.onWiring(true);
                }}
                onPinUp={finishWiring}
              />
            );
          })}
          {wiringLine && <Line points={wireRoute(wiringLine[0]!, wiringLine[1]!, wiringLine[2]!, wiringLine[3]!)} stroke={p.colors.wiring} strokeWidth={2} dash={[8, 4]} listening={false} />}
          {band && (
            <Rect
              x={Math.min(band.x0, band.x1)}
              y={Math.min(band.y0, band.y1)}
              width={Math.abs(band.x1 - band.x0)}
              height={Math.abs(band.y1 - band.y0)}
              fill="rgba(245,158,11,0.08)"
              stroke={p.colors.selected}
              dash={[4, 4]}
              listening={false}
            />
          )}
        </Layer>
      </Stage>
      <DragBinder stageRef={stageRef} selection={p.selection} wiringRef={wiringRef} onDrag={setDrag} onMove={p.onMove} onSelect={p.onSelect} onToggle={p.onToggle} isEditMode={p.isEditMode} />
    </div>
  );
}

// Block drags: a selected block moves the whole selection, another block moves alone; a click
// selects (Shift toggles). Bound to the stage's events once.
function DragBinder(p: {
  stageRef: React.RefObject<Konva.Stage | null>;
  selection: ReadonlySet<string>;
  wiringRef: React.RefObject<Wiring | null>;
  onDrag: (d: { ids: ReadonlySet<string>; dx: number; dy: number } | null) => void;
  onMove: (ids: ReadonlySet<string>, dx: number, dy: number) => void;
  onSelect: (ids: string[], additive: boolean) => void;
  onToggle: (id: string) => void;
  isEditMode: boolean;
}) {
  const latest = useRef(p);
  latest.current = p;
  useEffect(() => {
    const stage = p.stageRef.current;
    if (!stage) return;
    let start: { x: number; y: number; ids: ReadonlySet<string> } | null = null;
    let offset = { dx: 0, dy: 0 };
    const blockOf = (target: Konva.Node) => (target.hasName('ws-block') ? target : null);
    stage.on('dragstart.ws', (e) => {
      const block = blockOf(e.target);
      if (!block) return;
      if (latest.current.wiringRef.current) {
        block.stopDrag();
        return;
      }
      const id = block.id();
      const sel = latest.current.selection;
      start = { x: block.x(), y: block.y(), ids: sel.has(id) ? sel : new Set([id]) };
      offset = { dx: 0, dy: 0 };
    });
    stage.on('dragmove.ws', (e) => {
      const block = blockOf(e.target);
      if (!block || !start) return;
      offset = { dx: block.x() - start.x, dy: block.y() - start.y };
      latest.current.onDrag({ ids: start.ids, ...offset });
    });
    stage.on('dragend.ws', (e) => {
      const block = blockOf(e.target);
      if (!block || !start) return;
      const ids = start.ids;
      start = null;
      latest.current.onDrag(null);
      if (offset.dx !== 0 || offset.dy !== 0) latest.current.onMove(ids, offset.dx, offset.dy);
    });
    stage.on('click.ws', (e) => {
      if (!latest.current.isEditMode || e.evt.button !== 0) return;
      let n: Konva.Node | null = e.target;
      while (n && !n.hasName('ws-block')) n = n.getParent();
      if (!n) return;
      if (e.evt.shiftKey) latest.current.onToggle(n.id());
      else latest.current.onSelect([n.id()], false);
    });
    return () => {
      stage.off('.ws');
    };
  }, [p.stageRef]);
  return null;
}
