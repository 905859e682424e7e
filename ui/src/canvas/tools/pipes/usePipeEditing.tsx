// The canvas's side of pipes in edit mode: routes of the page's connected pipes, the pipe tool
// (button, information bar, ports, preview, stage clicks and keys) and the waypoint handles.
import type Konva from 'konva';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, type ReactNode } from 'react';

import { isTyping } from '../../editor/editorKeys';
import { uniqueId } from '../../model/ids';
import type { RuntimeComponent } from '../../runtime/componentInputs';
import { useArmedItem } from '../placement';
import { PipeInfoBar } from './PipeInfoBar';
import { PipeToolButton } from './PipeToolButton';
import { PipeToolPreview } from './PipeToolPreview';
import { PipeWaypointHandles } from './PipeWaypointHandles';
import { PortMarkers } from './PortMarkers';
import { connectedPipeRecord, type FinishedPipe } from './pipeToolRules';
import type { Point } from './ports';
import { usePipeTool } from './pipeToolStore';
import { isConnectedPipe, routeAll, type RoutedPipe } from './routing';

export interface PipeEditingOptions {
  isEditMode: boolean;
  pageId: string | undefined;
  components: readonly RuntimeComponent[];
  selection: readonly string[];
  setSelection: (ids: string[]) => void;
  nodes: ReadonlyMap<string, Konva.Group>;
  canvas: { width: number; height: number };
  scale: number;
  toCanvas: (stagePoint: Point) => Point;
  // A whole new component list, one undo step.
  onUpdate: (components: RuntimeComponent[]) => void;
}

export interface PipeEditing {
  drawing: boolean;
  routes: ReadonlyMap<string, RoutedPipe>;
  onStageClick: (e: Konva.KonvaEventObject<MouseEvent>) => void;
  onStageMove: (e: Konva.KonvaEventObject<MouseEvent>) => void;
  editLayer: ReactNode;
  overlay: ReactNode;
}

export function usePipeEditing(o: PipeEditingOptions): PipeEditing {
  const drawing = usePipeTool((s) => s.drawing) && o.isEditMode;
  const routes = useMemo(() => routeAll(o.components), [o.components]);
  const latest = useRef(o);
  latest.current = o;

  const create = useCallback((finished: FinishedPipe | undefined) => {
    const record = finished && connectedPipeRecord(finished);
    if (!record) return;
    const { components, onUpdate, setSelection } = latest.current;
    record.id = uniqueId(String(record.id), new Set(components.map((c) => String(c.id))));
    onUpdate([...components, record]);
    setSelection([String(record.id)]);
  }, []);
  const finish = useCallback(() => create(usePipeTool.getState().finish(Date.now())), [create]);
  const toggle = useCallback(() => {
    const tool = usePipeTool.getState();
    if (tool.drawing) {
      finish();
      return;
    }
    latest.current.setSelection([]);
    useArmedItem.getState().arm(null);
    tool.begin();
  }, [finish]);

  // Leaving edit mode or the page drops a pipe half drawn.
  useEffect(() => () => usePipeTool.getState().cancel(), [o.isEditMode, o.pageId]);

  // Enter finishes, Escape cancels; before the editor's own keys, which would act on a selection.
  useLayoutEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!usePipeTool.getState().drawing || isTyping(document.activeElement as HTMLElement | null)) return;
      if (e.key === 'Enter') finish();
      else if (e.key === 'Escape') usePipeTool.getState().cancel();
      else return;
      e.preventDefault();
      e.stopImmediatePropagation();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [finish]);

  // Whole canvas units: a screen pixel is about one anyway, and whole waypoints line up.
  const pointer = (e: Konva.KonvaEventObject<MouseEvent>) => {
    const pos = e.target.getStage()?.getPointerPosition();
    if (!pos) return undefined;
    const at = latest.current.toCanvas(pos);
    return { x: Math.round(at.x), y: Math.round(at.y) };
  };
  const onStageClick = (e: Konva.KonvaEventObject<MouseEvent>) => {
    if (!drawing || e.evt.button !== 0) return;
    const at = pointer(e);
    if (!at) return;
    const tool = usePipeTool.getState();
    const before = tool.points.length;
    const repeat = e.evt.detail >= 2;
    tool.addPoint(at, e.evt.shiftKey, repeat);
    if (repeat && before >= 1) finish();
  };
  const onStageMove = (e: Konva.KonvaEventObject<MouseEvent>) => {
    if (drawing) usePipeTool.getState().setPointer(pointer(e), e.evt.shiftKey);
  };

  const selectedPipes = o.isEditMode && !drawing ? o.components.filter((c) => o.selection.includes(String(c.id)) && isConnectedPipe(c)) : [];
  const editLayer = o.isEditMode ? (
    <>
      {selectedPipes.map((pipe) => (
        <PipeWaypointHandles key={String(pipe.id)} pipe={pipe} components={o.components} route={routes.get(String(pipe.id))} scale={o.scale} nodes={o.nodes} onUpdate={o.onUpdate} />
      ))}
      {drawing && <PortMarkers components={o.components} onPort={(ref, at) => create(usePipeTool.getState().addPort(ref, at, Date.now()))} />}
      {drawing && <PipeToolPreview canvas={o.canvas} />}
    </>
  ) : null;
  const overlay = o.isEditMode ? (
    <>
      <PipeToolButton onToggle={toggle} />
      {drawing && <PipeInfoBar onFinish={finish} />}
    </>
  ) : null;
  return { drawing, routes, onStageClick, onStageMove, editLayer, overlay };
}
