// The HTML layer over the canvas: drawings registered with registerHtmlSymbol, each in a box of its
// component's size placed exactly over the component's (transparent) hit box on the canvas. The
// box takes the hit box's whole transform from the scene (pan, zoom, position, rotation, a
// transformer's live resize, a drag in progress), so it never lags the canvas.
import type Konva from 'konva';
import { memo, Suspense, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { createPortal } from 'react-dom';

import type { RuntimeComponent } from '../runtime/componentInputs';
import type { HtmlSymbol, SymbolInputs } from '../symbol';

export interface HtmlSymbolEntry {
  id: string;
  component: RuntimeComponent;
  html: HtmlSymbol;
  inputs: SymbolInputs;
  opacity: number;
  disabled: boolean;
  // Recomputed by the canvas from the bound values; only a change redraws the drawing.
  signature: string;
}

export interface HtmlSymbolLayerProps {
  entries: HtmlSymbolEntry[];
  isEditMode: boolean;
  stage: RefObject<Konva.Stage | null>;
  // The canvas's item nodes by component id (the groups holding the hit boxes).
  nodes: ReadonlyMap<string, Konva.Group>;
  width: number;
  height: number;
}

const kListenerNamespace = '.htmlSymbols';

// Where the layer's host sits. Editing: inside the stage's content, just under the edit layer, so
// the selection handles stay visible above the drawings (the host takes no pointer input then).
// Monitoring: beside the content, so the drawings' own clicks never reach the canvas as well.
function placeHost(host: HTMLDivElement, stage: Konva.Stage, isEditMode: boolean) {
  if (!isEditMode) {
    if (host.parentElement !== stage.container() || host.previousElementSibling !== stage.content) stage.content.after(host);
    return;
  }
  const edit = stage.findOne('.edit-layer') as Konva.Layer | undefined;
  const before = edit?.getNativeCanvasElement();
  if (before && before.parentElement === stage.content) {
    if (host.nextElementSibling !== before) stage.content.insertBefore(host, before);
  } else if (host.parentElement !== stage.content || host.nextElementSibling !== null) stage.content.appendChild(host);
}

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

interface ItemProps {
  entry: HtmlSymbolEntry;
  isEditMode: boolean;
  boxRef: (id: string, element: HTMLDivElement | null) => void;
}

function HtmlSymbolItemView({ entry, isEditMode, boxRef }: ItemProps) {
  const { inputs, component } = entry;
  const Drawing = entry.html.component;
  // A disabled drawing keeps the pointer (it shows its not-allowed cursor) and ignores clicks itself.
  const takesPointer = !isEditMode && entry.html.pointer === 'drawing';
  const flipX = component.flipX === true;
  const flipY = component.flipY === true;
  return (
    <div
      ref={(element) => boxRef(entry.id, element)}
      className="tv-html-symbol"
      data-html-symbol={entry.id}
      data-symbol-type={typeof component.type === 'string' ? component.type : ''}
      style={{
        position: 'absolute',
        left: 0,
        top: 0,
        width: inputs.w,
        height: inputs.h,
        transformOrigin: '0 0',
        zIndex: num(inputs.zIndex, 0),
        opacity: entry.opacity,
        pointerEvents: takesPointer ? 'auto' : 'none',
        // Shown once the scene has placed it.
        visibility: 'hidden',
      }}
    >
      <div style={{ width: '100%', height: '100%', transform: flipX || flipY ? `scale(${flipX ? -1 : 1}, ${flipY ? -1 : 1})` : undefined }}>
        {/* A drawing loaded on first use (React.lazy) shows nothing until it has arrived. */}
        <Suspense fallback={null}>
          <Drawing inputs={inputs} disabled={entry.disabled} />
        </Suspense>
      </div>
    </div>
  );
}

const HtmlSymbolItem = memo(
  HtmlSymbolItemView,
  (a, b) =>
    a.isEditMode === b.isEditMode &&
    a.boxRef === b.boxRef &&
    a.entry.component === b.entry.component &&
    a.entry.html === b.entry.html &&
    a.entry.signature === b.entry.signature &&
    a.entry.opacity === b.entry.opacity &&
    a.entry.disabled === b.entry.disabled &&
    a.entry.inputs.w === b.entry.inputs.w &&
    a.entry.inputs.h === b.entry.inputs.h &&
    a.entry.inputs.theme === b.entry.inputs.theme &&
    a.entry.inputs.zIndex === b.entry.inputs.zIndex &&
    a.entry.inputs.val === b.entry.inputs.val &&
    a.entry.inputs.sts === b.entry.inputs.sts &&
    a.entry.inputs.stale === b.entry.inputs.stale &&
    a.entry.inputs.effectiveLabel === b.entry.inputs.effectiveLabel,
);

export function HtmlSymbolLayer(props: HtmlSymbolLayerProps) {
  const [host] = useState(() => {
    const element = document.createElement('div');
    element.className = 'tv-html-symbol-layer';
    element.dataset.testid = 'html-symbol-layer';
    Object.assign(element.style, { position: 'absolute', left: '0px', top: '0px', overflow: 'hidden', pointerEvents: 'none', isolation: 'isolate' });
    return element;
  });
  const boxes = useRef(new Map<string, HTMLDivElement>()).current;
  const latest = useRef(props);
  latest.current = props;

  const [boxRef] = useState(() => (id: string, element: HTMLDivElement | null) => {
    if (element) boxes.set(id, element);
    else boxes.delete(id);
  });

  // Every box takes its hit box's transform as the scene has it now.
  const [sync] = useState(() => () => {
    for (const [id, box] of boxes) {
      const node = latest.current.nodes.get(id);
      if (!node || !node.getStage()) {
        box.style.visibility = 'hidden';
        continue;
      }
      const m = node.getAbsoluteTransform().getMatrix();
      box.style.transform = `matrix(${m[0]}, ${m[1]}, ${m[2]}, ${m[3]}, ${m[4]}, ${m[5]})`;
      box.style.visibility = node.isVisible() ? 'visible' : 'hidden';
    }
  });

  useLayoutEffect(() => {
    host.style.width = `${props.width}px`;
    host.style.height = `${props.height}px`;
  }, [props.width, props.height]);

  // After each render: the host in its place, a sync now and after every draw of a layer (drags,
  // resizes and pans redraw the layers without a render here).
  useLayoutEffect(() => {
    const stage = props.stage.current;
    if (!stage) return;
    placeHost(host, stage, props.isEditMode);
    sync();
    const layers = stage.getLayers();
    for (const layer of layers) layer.on(`draw${kListenerNamespace}`, sync);
    return () => {
      for (const layer of layers) layer.off(`draw${kListenerNamespace}`);
    };
  });

  useLayoutEffect(() => () => host.remove(), []);

  return createPortal(
    props.entries.map((entry) => <HtmlSymbolItem key={entry.id} entry={entry} isEditMode={props.isEditMode} boxRef={boxRef} />),
    host,
  );
}
