// The page canvas in both modes: the stage, its layers and grid, selection, dragging, resizing,
// zoom and pan while editing; live values, clicks and overrides while monitoring.
import Konva from 'konva';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { Layer, Line, Rect, Shape, Stage, Transformer } from 'react-konva';

import { dispatchWindowEvent, WindowEvent } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { clickAction, isClickable, kScheduleKeys, scheduleSessionEntries, showsHand } from '../runtime/clickActions';
import { controlOutcome } from '../runtime/componentControl';
import { componentOpacity, conditionEffect, editInputs, monitoringInputs, textVisible, typeOf, type RuntimeComponent } from '../runtime/componentInputs';
import { isCulled, isStaticComponent } from '../runtime/drawingEconomy';
import { drawsOnFastLayer, fastPipeDrawer, type FastPipeEntry } from '../runtime/fastPipes';
import { SwitchOverrides } from '../runtime/switchOverrides';
import { adaptToTheme, type CanvasTheme } from '../runtime/themeAdapt';
import type { VirtualTag } from '../runtime/tagLookup';
import type { PrefixSettings } from '../runtime/tagPrefix';
import { usePageTagReader } from '../runtime/useTagSources';
import { componentSignature, ThrottledUpdate } from '../runtime/valueDisplay';
import { pruneDynamicTexts } from '../runtime/dynamicTexts';
import { isDrawable } from '../model';
import { keepsMainNode, workerHitArea } from '../render/hitArea';
import { overlaySize } from '../render/overlaySize';
import { RenderOverlay } from '../render/RenderOverlay';
import { useRenderWorker } from '../render/useRenderWorker';
import { hasRole, type SymbolRegistry } from '../symbol';
import { followMoved } from '../tools/pipes/liveRoutes';
import { withRoutedBoxes } from '../tools/pipes/routing';
import { usePipeEditing } from '../tools/pipes/usePipeEditing';
import { CanvasItem } from './CanvasItem';
import { boundDrag, boxOf, collectGuides, draggedSet, isLineLike, isPipeType, moveSelection, storedPosition, type Guides } from './dragRules';
import { ScrollBars, ZoomButtons } from './CanvasControls';
import { centreViewPan, clampPan, clampTouchPan, pinchZoom, kComponentListWidth, kDefaultCanvas, stageSize, toCanvasPoint, wheelZoom, type Point, type Size } from './editGeometry';
import { FastPipeLayer } from './FastPipeLayer';
import { HtmlSymbolLayer, type HtmlSymbolEntry } from './HtmlSymbolLayer';
import { ImageViewer } from './ImageViewer';
import { updateBypassElements, updateSceneInPlace, type BypassElementLike } from './inPlaceUpdate';
import { StaticLayerCache } from './staticCache';
import { installCanvasWindowServices } from './windowServices';
import { scrollBars, viewerImageSource, zoomStep } from './zoomControls';
import { editorCommand, type EditorCommand } from './editorKeys';
import { bandLooks, bandSelection, clickSelection, resizeResult, transformable, type Band } from './selectionRules';
import { useEditCommands } from './commands/useEditCommands';
import { useArmedItem } from '../tools/placement';

export interface GraphicCanvasProps {
  components: RuntimeComponent[];
  canvasSettings?: PrefixSettings & Record<string, unknown>;
  canvasWidth?: number;
  canvasHeight?: number;
  background?: string;
  isEditMode: boolean;
  theme: CanvasTheme;
  zoom: number;
  registry: SymbolRegistry;
  selectedPrefix: string;
  virtualTags?: Record<string, VirtualTag>;
  selectedId?: string;
  componentListOpen?: boolean;
  onUpdate: (components: RuntimeComponent[], isContinuous: boolean) => void;
  // The editor grid drawn by the symbol library; without it the canvas draws a plain one.
  renderGrid?: (grid: { width: number; height: number; theme: CanvasTheme; gridType: string }) => ReactNode;
  // A drawing resized its own component (no user edit); without it such a change is an update.
  onAutomaticUpdate?: (components: RuntimeComponent[]) => void;
  onEditComponent?: (component: RuntimeComponent) => void;
  onSelect?: (component: RuntimeComponent | undefined) => void;
  onNavigate?: (pageId: string) => void;
  onZoomChange?: (percent: number) => void;
  onOpenRoute?: (route: string) => void;
  onControl?: (componentType: string, tagId: string, value: unknown, component: RuntimeComponent) => Promise<unknown> | void;
  // Keys left over once the canvas and its edit commands took theirs (the pipe tool's Enter).
  onCommand?: (command: EditorCommand, selection: string[]) => void;
  // A palette item was placed by a drop or an armed click.
  onPlacementComplete?: () => void;
  // The page shown; each new page calls onRenderComplete once, when all its components are drawn.
  pageId?: string;
  onRenderComplete?: (pageId: string) => void;
  // Bumped by the frame to centre the view again.
  centreViewTrigger?: number;
  showZoomControls?: boolean;
  previewMode?: boolean;
  // The drainage P&ID and the enlarged minimap windows; the canvas only asks for them.
  onOpenDrainage?: (component: RuntimeComponent) => void;
  onOpenMinimap?: (detail: unknown) => void;
}

const kGridStep = 50;
const kFallbackSize: Size = { width: 100, height: 100 };

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function useLatest<T>(value: T) {
  const ref = useRef(value);
  ref.current = value;
  return ref;
}

function useAreaSize(element: HTMLDivElement | null): Size {
  const [size, setSize] = useState<Size>({ width: 0, height: 0 });
  useLayoutEffect(() => {
    if (!element) return;
    const measure = () => setSize({ width: element.clientWidth, height: element.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return size;
}

// Dots at every grid crossing, drawn as one shape (a node per dot would be thousands).
function GridDots({ width, height, theme }: { width: number; height: number; theme: CanvasTheme }) {
  const colour = theme === 'light' ? 'rgba(15,23,42,0.25)' : 'rgba(255,255,255,0.2)';
  return (
    <Shape
      name="grid-dots"
      listening={false}
      width={width}
      height={height}
      sceneFunc={(ctx) => {
        ctx.beginPath();
        for (let x = 0; x <= width; x += kGridStep) {
          for (let y = 0; y <= height; y += kGridStep) {
            ctx.moveTo(x + 1.5, y);
            ctx.arc(x, y, 1.5, 0, Math.PI * 2);
          }
        }
        ctx.fillStyle = colour;
        ctx.fill();
      }}
    />
  );
}

function GridLines({ width, height, theme }: { width: number; height: number; theme: CanvasTheme }) {
  const lines = [];
  const faint = theme === 'light' ? 'rgba(15,23,42,0.06)' : 'rgba(255,255,255,0.05)';
  const strong = theme === 'light' ? 'rgba(15,23,42,0.14)' : 'rgba(255,255,255,0.12)';
  for (let x = 0, i = 0; x <= width; x += kGridStep, i++) lines.push(<Line key={`v${x}`} points={[x, 0, x, height]} stroke={i % 5 === 0 ? strong : faint} strokeWidth={1} listening={false} />);
  for (let y = 0, i = 0; y <= height; y += kGridStep, i++) lines.push(<Line key={`h${y}`} points={[0, y, width, y]} stroke={i % 5 === 0 ? strong : faint} strokeWidth={1} listening={false} />);
  return <>{lines}</>;
}

export function GraphicCanvas(props: GraphicCanvasProps) {
  const { components, isEditMode, theme, registry } = props;
  const [container, setContainer] = useState<HTMLDivElement | null>(null);
  const area = useAreaSize(container);
  const stage = useMemo(() => stageSize(area, typeof screen === 'undefined' ? undefined : screen), [area]);
  const canvas: Size = { width: num(props.canvasWidth, kDefaultCanvas.width), height: num(props.canvasHeight, kDefaultCanvas.height) };
  const scale = (props.zoom / 100) * stage.autoScale;
  const [pan, setPan] = useState<Point>({ x: 0, y: 0 });
  const [selection, setSelection] = useState<string[]>([]);
  const [band, setBand] = useState<Band | undefined>();
  const overrides = useRef(new SwitchOverrides()).current;
  const [overrideVersion, setOverrideVersion] = useState(0);
  const nodes = useRef(new Map<string, Konva.Group>());
  const transformer = useRef<Konva.Transformer>(null);
  const keys = useRef({ shift: false, alt: false });
  const drag = useRef<{ id: string; start: Point; guides: Guides; others: Map<string, Point> } | undefined>(undefined);
  const panning = useRef<{ from: Point; pan: Point } | undefined>(undefined);
  const reader = usePageTagReader(isEditMode, props.canvasSettings, props.selectedPrefix, props.virtualTags);
  const latest = useLatest({ props, selection, scale, pan, canvas, reader, components });
  const stageRef = useRef<Konva.Stage>(null);
  const staticLayer = useRef<Konva.Layer>(null);
  const dynamicLayer = useRef<Konva.Layer>(null);
  const [viewerSource, setViewerSource] = useState<string | undefined>();
  const staticCache = useRef(new StaticLayerCache()).current;

  // One animation loop, slow scheduler and visibility flag per window, pop-outs too.
  useEffect(() => {
    installCanvasWindowServices(window as never);
  }, []);

  // New values go straight into the scene's value texts, fills, lamps and cells, once a second
  // with a trailing update; both component layers are then drawn once.
  useEffect(() => {
    if (isEditMode) return;
    const throttle = new ThrottledUpdate(() => {
      const stageNode = stageRef.current;
      if (!stageNode) return;
      const valueOf = (tagId: string) => latest.current.reader.getVal('', tagId);
      // Entries of nodes gone from every scene of this window leave the registry.
      const alive = new Set<string>();
      for (const s of Konva.stages) for (const node of s.find('.dynamic-text')) alive.add(node.id());
      pruneDynamicTexts((id) => alive.has(id));
      let changed = updateSceneInPlace(stageNode, valueOf);
      changed = updateBypassElements(document.querySelectorAll('.scada-bypass') as unknown as ArrayLike<BypassElementLike>, valueOf) || changed;
      if (changed && !drag.current && !Konva.isDragging()) {
        staticLayer.current?.batchDraw();
        dynamicLayer.current?.batchDraw();
      }
    });
    const unsubscribe = liveValues.subscribe(() => throttle.request());
    return () => {
      unsubscribe();
      throttle.dispose();
    };
  }, [isEditMode]);

  // The static layer is drawn from a bitmap once still for a moment; editing never uses one.
  useEffect(() => {
    const ratio = Math.min(4, Math.max(1, scale) * (window.devicePixelRatio || 1));
    staticCache.changed(
      staticLayer.current && {
        hasChildren: () => staticLayer.current!.hasChildren(),
        cache: () => staticLayer.current!.cache({ pixelRatio: ratio }),
        clearCache: () => staticLayer.current!.clearCache(),
      },
      isEditMode,
    );
  }, [components, theme, scale, pan.x, pan.y, stage.width, stage.height, isEditMode, overrideVersion]);
  useEffect(() => () => staticCache.dispose(), []);

  // Centre view 50 ms after the mode changes or the frame asks again: 100 %, the components'
  // horizontal middle in the middle of the area.
  // Every component is drawn in the first pass after a page change, so the page is complete
  // once that pass reached the screen.
  const completedPage = useRef<string | undefined>(undefined);
  useEffect(() => {
    const pageId = props.pageId;
    if (pageId === undefined || completedPage.current === pageId || stage.width === 0) return;
    const frame = requestAnimationFrame(() => {
      completedPage.current = pageId;
      latest.current.props.onRenderComplete?.(pageId);
    });
    return () => cancelAnimationFrame(frame);
  }, [props.pageId, stage.width]);

  const firstCentre = useRef(true);
  useEffect(() => {
    if (firstCentre.current) {
      firstCentre.current = false;
      return;
    }
    const timer = setTimeout(() => {
      const { components: list, canvas: c, props: p } = latest.current;
      const width = stage.width;
      const at = centreViewPan(withRoutedBoxes(list), c.width, width, (type) => registry.defaultSize(type).w);
      setPan(at);
      p.onZoomChange?.(100);
    }, 50);
    return () => clearTimeout(timer);
  }, [isEditMode, props.centreViewTrigger]);

  // The enlarged minimap can be asked for by a symbol of the page too.
  useEffect(() => {
    const onMinimap = (e: Event) => latest.current.props.onOpenMinimap?.((e as CustomEvent).detail);
    window.addEventListener(WindowEvent.OpenMinimap, onMinimap);
    return () => window.removeEventListener(WindowEvent.OpenMinimap, onMinimap);
  }, []);
  // The themed copy of a record is kept while the record is, so that an item's memo holds.
  const themed = useRef(new WeakMap<RuntimeComponent, { theme: CanvasTheme; component: RuntimeComponent }>()).current;
  const themedOf = (raw: RuntimeComponent) => {
    const held = themed.get(raw);
    if (held?.theme === theme) return held.component;
    const component = adaptToTheme(raw, theme);
    themed.set(raw, { theme, component });
    return component;
  };

  const sizeOf = useCallback((type: string): Size | undefined => {
    const s = registry.defaultSize(type);
    return { width: s.w, height: s.h };
  }, [registry]);
  const workerBox = useCallback((c: RuntimeComponent) => {
    const box = boxOf(c, sizeOf, kFallbackSize);
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  }, [sizeOf]);

  // The pan never leaves the canvas edge inside the stage, after any zoom or size change too.
  useEffect(() => {
    setPan((p) => clampPan(p, canvas, scale, stage, isEditMode && props.componentListOpen === true));
  }, [scale, stage.width, stage.height, canvas.width, canvas.height, isEditMode, props.componentListOpen]);

  // Selection ids that no longer exist are dropped; an outside choice selects that one in edit mode.
  useEffect(() => {
    setSelection((sel) => sel.filter((id) => components.some((c) => c.id === id)));
  }, [components]);
  useEffect(() => {
    if (isEditMode && props.selectedId) setSelection([props.selectedId]);
  }, [props.selectedId, isEditMode]);

  useEffect(() => {
    const one = selection.length === 1 ? components.find((c) => c.id === selection[0]) : undefined;
    latest.current.props.onSelect?.(one);
  }, [selection]);

  // Overrides yield to the polled value once it confirms them.
  useEffect(() => {
    if (isEditMode) return;
    if (overrides.prune((id) => reader.getVal('', id), Date.now())) setOverrideVersion((v) => v + 1);
  }, [reader.version, isEditMode]);

  // Keys: listened to before paint so one pressed as the page appears is not lost.
  useLayoutEffect(() => {
    const track = (e: KeyboardEvent) => {
      keys.current = { shift: e.shiftKey, alt: e.altKey };
    };
    const onKey = (e: KeyboardEvent) => {
      track(e);
      if (!latest.current.props.isEditMode) return;
      const command = editorCommand({
        key: e.key,
        ctrlKey: e.ctrlKey,
        metaKey: e.metaKey,
        shiftKey: e.shiftKey,
        altKey: e.altKey,
        repeat: e.repeat,
        target: document.activeElement as HTMLElement | null,
      });
      if (!command) return;
      const { selection: sel, components: list } = latest.current;
      if (command.kind === 'escape') setSelection([]);
      else if (command.kind === 'move') {
        if (sel.length === 0) return;
        const moved = moveSelection(list, new Set(sel), command.dx, command.dy);
        // The next key may come before the page draws the move: it moves on from this one.
        latest.current.components = moved;
        latest.current.props.onUpdate(moved, true);
      } else if (command.kind === 'enter') latest.current.props.onCommand?.(command, sel);
      else commandsRef.current.run(command.kind);
      e.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', track);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('keyup', track);
    };
  }, []);

  // A press on the page area around the canvas, the header or the settings panel clears the
  // selection, as a press on the background does.
  useLayoutEffect(() => {
    const onDown = (e: MouseEvent) => {
      const target = e.target instanceof Element ? e.target : null;
      if (!target || container?.contains(target)) return;
      if (target.closest('.tv-header, .tv-edit-sidebar, .tv-page-area')) setSelection([]);
    };
    window.addEventListener('mousedown', onDown);
    return () => window.removeEventListener('mousedown', onDown);
  }, [container]);

  // The transformer holds the selected components that are not locked.
  useEffect(() => {
    const tr = transformer.current;
    if (!tr) return;
    const held = isEditMode ? transformable(components, selection) : [];
    tr.nodes(held.map((id) => nodes.current.get(String(id))).filter((n): n is Konva.Group => !!n));
    tr.getLayer()?.batchDraw();
  }, [selection, components, isEditMode]);

  const nodeRef = useCallback((id: string, node: Konva.Group | null) => {
    if (node) nodes.current.set(id, node);
    else nodes.current.delete(id);
  }, []);

  const toCanvas = useCallback((pos: Point) => toCanvasPoint(pos, latest.current.pan, latest.current.scale), []);
  const commands = useEditCommands({
    isEditMode,
    pageId: props.pageId,
    components,
    selection,
    setSelection,
    onUpdate: props.onUpdate,
    onEditComponent: props.onEditComponent,
    onPlacementComplete: props.onPlacementComplete,
    stage: stageRef,
    container,
    toCanvas,
    canvas,
    registry,
  });
  const commandsRef = useLatest(commands);
  const pipes = usePipeEditing({
    isEditMode,
    pageId: props.pageId,
    components,
    selection,
    setSelection,
    nodes: nodes.current,
    canvas,
    scale,
    toCanvas,
    onUpdate: (list) => latest.current.props.onUpdate(list, false),
  });

  const dragBound = useCallback(
    (component: RuntimeComponent) => (pos: Konva.Vector2d) => {
      const { scale: s, pan: p, canvas: c } = latest.current;
      const d = drag.current;
      // One the transformer drags along keeps its place beside the leading one.
      const from = d?.others.get(String(component.id));
      const lead = d && from ? nodes.current.get(d.id) : undefined;
      if (d && from && lead) return { x: (from.x + lead.x() - d.start.x) * s + p.x, y: (from.y + lead.y() - d.start.y) * s + p.y };
      const wanted = toCanvas(pos);
      const start = d?.start ?? wanted;
      const box = boxOf(component, sizeOf, kFallbackSize);
      const at = boundDrag(wanted, start, keys.current, {
        item: component,
        size: { width: box.width, height: box.height },
        canvas: c,
        scale: s,
        isEditMode: latest.current.props.isEditMode,
        guides: d?.guides ?? { vertical: [], horizontal: [] },
        // Only lines snap to the others' edges: the boxes are not gathered on every move for the rest.
        others: isLineLike(component) ? latest.current.components.filter((o) => o.id !== component.id && !isPipeType(o)).map((o) => boxOf(o, sizeOf, kFallbackSize)) : [],
      });
      return { x: at.x * s + p.x, y: at.y * s + p.y };
    },
    [sizeOf, toCanvas],
  );

  const onDragStart = useCallback((e: Konva.KonvaEventObject<DragEvent>, component: RuntimeComponent) => {
    // The transformer starts dragging the other selected ones: the drag stays the grabbed one's.
    if (drag.current?.others.has(String(component.id))) return;
    const { components: list, selection: sel } = latest.current;
    const excluded = draggedSet(component, sel, list);
    const others = new Map<string, Point>();
    if (sel.includes(String(component.id))) {
      for (const id of sel) {
        const c = list.find((o) => o.id === id);
        // A connected pipe is drawn in canvas units: it follows its equipment, not the drag.
        if (id !== component.id && c && c.locked !== true && c.type !== 'ConnectedPipe') others.set(id, { x: num(c.x, 0), y: num(c.y, 0) });
      }
    }
    drag.current = { id: String(component.id), start: { x: num(component.x, 0), y: num(component.y, 0) }, guides: collectGuides(list, excluded, sizeOf), others };
    e.target.getLayer()?.moveToTop();
  }, [sizeOf]);

  const onDragMove = useCallback((e: Konva.KonvaEventObject<DragEvent>) => {
    const d = drag.current;
    // The transformer drags the selected along too: only the leading one's move places the rest.
    if (!d || e.target.id() !== d.id) return;
    const dx = e.target.x() - d.start.x;
    const dy = e.target.y() - d.start.y;
    const moved = new Map<string, Point>([[d.id, { x: e.target.x(), y: e.target.y() }]]);
    for (const [id, from] of d.others) {
      nodes.current.get(id)?.position({ x: from.x + dx, y: from.y + dy });
      moved.set(id, { x: from.x + dx, y: from.y + dy });
    }
    followMoved(latest.current.components, moved, nodes.current);
  }, []);

  const onDragEnd = useCallback((e: Konva.KonvaEventObject<DragEvent>, component: RuntimeComponent) => {
    const d = drag.current;
    if (!d || e.target.id() !== d.id) return;
    drag.current = undefined;
    // The handles of the edit layer go back above the components the drag raised.
    e.target.getStage()?.findOne('.edit-layer')?.moveToTop();
    const { components: list, selection: sel } = latest.current;
    const x = storedPosition(e.target.x());
    const y = storedPosition(e.target.y());
    let next: RuntimeComponent[];
    if (d.others.size > 0) next = moveSelection(list, new Set(sel), x - d.start.x, y - d.start.y);
    else {
      next = list.map((c) => (c.id === component.id ? { ...c, x, y, rotation: e.target.rotation() } : c));
      // An unselected component moves alone; its group becomes the selection afterwards.
      if (!sel.includes(String(component.id))) setSelection(clickSelection(list, [], component.id, false).map(String));
    }
    latest.current.props.onUpdate(next, false);
  }, []);

  const onTransformEnd = useCallback(() => {
    const tr = transformer.current;
    if (!tr) return;
    const { components: list } = latest.current;
    const changed = new Map<string, RuntimeComponent>();
    for (const node of tr.nodes()) {
      const component = list.find((c) => c.id === node.id());
      if (!component) continue;
      const box = boxOf(component, sizeOf, kFallbackSize);
      const result = resizeResult(component, { width: box.width, height: box.height }, { x: node.scaleX(), y: node.scaleY() }, { x: node.x(), y: node.y() }, node.rotation());
      node.scale({ x: 1, y: 1 });
      changed.set(String(component.id), { ...component, ...result, style: result.style ?? component.style });
    }
    if (changed.size > 0) latest.current.props.onUpdate(list.map((c) => changed.get(String(c.id)) ?? c), false);
  }, [sizeOf]);

  const onPointerDown = useCallback((e: Konva.KonvaEventObject<MouseEvent>, component: RuntimeComponent) => {
    if (!latest.current.props.isEditMode || e.evt.button !== 0) return;
    // A locked component starts a band like the background does; an armed item is placed by the stage.
    if (component.locked === true || useArmedItem.getState().armed) return;
    e.cancelBubble = true;
    const modifier = e.evt.shiftKey || e.evt.ctrlKey || e.evt.metaKey;
    const { components: list, selection: sel } = latest.current;
    if (!modifier && sel.includes(String(component.id))) return;
    setSelection(clickSelection(list, sel, component.id, modifier).map(String));
  }, []);

  const onActivate = useCallback((e: Konva.KonvaEventObject<MouseEvent>, component: RuntimeComponent) => {
    const { props: p, reader: r } = latest.current;
    if (e.evt.button !== 0) return;
    // Straight pipes open their settings with one click while editing.
    if (p.isEditMode) {
      if (hasRole(typeOf(component), 'drawnPipe')) p.onEditComponent?.(component);
      return;
    }
    const rawTag = ['sts', 'val', 'action'].map((role) => component.tags?.[role]).find((t) => typeof t === 'string' && t.trim() !== '') as string | undefined;
    const action = clickAction(component, {
      isEditMode: false,
      substitute: r.substitute,
      getVal: r.getVal,
      flatValue: (id) => liveValues.values?.[id],
      getTagName: r.getTagName,
      override: overrides.get(String(component.id), rawTag === undefined ? undefined : r.substitute(rawTag)),
    });
    switch (action.kind) {
      case 'control': {
        if (action.override !== undefined) {
          overrides.set(String(component.id), action.override, action.watchTagId ?? action.tagId, Date.now());
          setOverrideVersion((v) => v + 1);
        }
        // A write that did not happen (refused, cancelled, failed) must not keep showing as commanded.
        void controlOutcome(p.onControl?.(typeOf(component), action.tagId, action.value, component)).then((result) => {
          if (action.override !== undefined && result !== 'written') {
            overrides.drop(String(component.id));
            setOverrideVersion((v) => v + 1);
          }
        });
        break;
      }
      case 'override':
        overrides.set(String(component.id), action.value, undefined, Date.now());
        setOverrideVersion((v) => v + 1);
        break;
      case 'status':
        dispatchWindowEvent(WindowEvent.ShowCompStatus, { compId: component.id, compType: component.type, title: action.title, details: action.details });
        break;
      case 'navigate':
        p.onNavigate?.(action.pageId);
        break;
      case 'image': {
        const src = viewerImageSource(action.src);
        if (src) setViewerSource(src);
        break;
      }
      case 'drainage':
        p.onOpenDrainage?.(component);
        break;
      case 'minimap':
        p.onOpenMinimap?.(undefined);
        break;
      case 'schedule':
        if (action.tagId === undefined) for (const key of Object.values(kScheduleKeys)) sessionStorage.removeItem(key);
        else for (const [key, value] of scheduleSessionEntries(action.tagId)) sessionStorage.setItem(key, value);
        p.onOpenRoute?.(action.route);
        break;
      default:
        break;
    }
  }, []);

  const onDoubleClick = useCallback((component: RuntimeComponent) => {
    if (latest.current.props.isEditMode) latest.current.props.onEditComponent?.(component);
  }, []);

  const pendingSizes = useRef(new Map<string, { w: number; h: number }>());
  const symbolServices = useMemo(
    () => ({
      getVal: (type: string, id: string) => latest.current.reader.getVal(type, id),
      getTagName: (id: string) => latest.current.reader.getTagName(id),
      onControl: (type: string, tagId: string, value: unknown, component: Record<string, unknown>) =>
        controlOutcome(latest.current.props.onControl?.(type, latest.current.reader.substitute(tagId), value, component)),
      getTagUnit: (id: string) => latest.current.reader.getTagUnit(id),
      // Sizes asked for in one run go out as one update, so none overwrites another.
      resizeComponent: (id: string, size: { w: number; h: number }) => {
        const pending = pendingSizes.current;
        pending.set(id, size);
        if (pending.size > 1) return;
        queueMicrotask(() => {
          const sizes = new Map(pending);
          pending.clear();
          const { props: p } = latest.current;
          if (!p.isEditMode) return;
          const list = p.components.map((c) => {
            const to = sizes.get(String(c.id));
            return to ? { ...c, width: to.w, height: to.h } : c;
          });
          if (p.onAutomaticUpdate) p.onAutomaticUpdate(list);
          else p.onUpdate(list, true);
        });
      },
    }),
    [],
  );

  // Stage pointer: bands over the background, pans with the middle or right button.
  const onStageDown = (e: Konva.KonvaEventObject<MouseEvent>) => {
    const pos = e.target.getStage()?.getPointerPosition();
    if (!pos) return;
    if (commands.onStageDown(e)) return;
    const button = e.evt.button;
    const onBackground = e.target === e.target.getStage() || e.target.name() === 'background-grid';
    if (button === 1 || button === 2 || (!isEditMode && button === 0 && onBackground && props.zoom > 101)) {
      panning.current = { from: pos, pan };
      return;
    }
    if (!isEditMode || button !== 0 || pipes.drawing) return;
    // The transformer's handles resize; they never start a band.
    if (e.target.getParent()?.getClassName() === 'Transformer') return;
    const modifier = e.evt.shiftKey || e.evt.ctrlKey || e.evt.metaKey;
    if (!modifier) setSelection([]);
    const at = toCanvas(pos);
    setBand({ start: at, end: at });
  };
  const onStageMove = (e: Konva.KonvaEventObject<MouseEvent>) => {
    const pos = e.target.getStage()?.getPointerPosition();
    if (!pos) return;
    pipes.onStageMove(e);
    if (panning.current) {
      const { from, pan: start } = panning.current;
      setPan(clampPan({ x: start.x + pos.x - from.x, y: start.y + pos.y - from.y }, canvas, scale, stage, isEditMode && props.componentListOpen === true));
      return;
    }
    if (band) setBand({ start: band.start, end: toCanvas(pos) });
  };
  const onStageUp = (e: Konva.KonvaEventObject<MouseEvent>) => {
    panning.current = undefined;
    if (!band) return;
    const modifier = e.evt.shiftKey || e.evt.ctrlKey || e.evt.metaKey;
    setSelection((sel) => bandSelection(components, sel, band, modifier, sizeOf).map(String));
    setBand(undefined);
  };
  // Touch: one finger pans in monitoring, two fingers zoom about their midpoint in both modes.
  const touch = useRef<{ pan: Point; from: Point } | { zoom: number; distance: number; pan: Point; mid: Point } | undefined>(undefined);
  const touchPoints = (e: Konva.KonvaEventObject<TouchEvent>) => {
    const box = e.target.getStage()!.container().getBoundingClientRect();
    return [...e.evt.touches].map((t) => ({ x: t.clientX - box.left, y: t.clientY - box.top }));
  };
  const onTouchStart = (e: Konva.KonvaEventObject<TouchEvent>) => {
    const points = touchPoints(e);
    if (points.length === 2) {
      const [a, b] = points as [Point, Point];
      touch.current = { zoom: props.zoom / 100, distance: Math.hypot(a.x - b.x, a.y - b.y), pan, mid: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 } };
    } else if (points.length === 1 && !isEditMode) touch.current = { pan, from: points[0]! };
  };
  const onTouchMove = (e: Konva.KonvaEventObject<TouchEvent>) => {
    const t = touch.current;
    const points = touchPoints(e);
    if (!t) return;
    e.evt.preventDefault();
    if ('distance' in t && points.length === 2) {
      const [a, b] = points as [Point, Point];
      const result = pinchZoom(t, Math.hypot(a.x - b.x, a.y - b.y), { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, stage.autoScale);
      setPan(result.pan);
      props.onZoomChange?.(Math.round(result.zoom * 100));
    } else if ('from' in t && points.length === 1) {
      const win = { width: window.innerWidth, height: window.innerHeight };
      setPan(clampTouchPan({ x: t.pan.x + points[0]!.x - t.from.x, y: t.pan.y + points[0]!.y - t.from.y }, canvas, scale, stage, win));
    }
  };
  const onTouchEnd = () => {
    touch.current = undefined;
  };

  const onWheel = (e: Konva.KonvaEventObject<WheelEvent>) => {
    if (!e.evt.ctrlKey) return;
    e.evt.preventDefault();
    const pos = e.target.getStage()?.getPointerPosition();
    if (!pos) return;
    const result = wheelZoom(props.zoom / 100, e.evt.deltaY < 0, pos, pan, stage.autoScale);
    setPan(result.pan);
    props.onZoomChange?.(Math.round(result.zoom * 100));
  };

  const view = { x: -pan.x / scale, y: -pan.y / scale, width: stage.width / scale, height: stage.height / scale };
  const shown = components.filter(isDrawable);
  const render = useRenderWorker({ components, isEditMode, theme, settings: props.canvasSettings, selectedPrefix: props.selectedPrefix, boxOf: workerBox, tagUnit: reader.getTagUnit, ...overlaySize(stage, canvas, scale) });
  const items = shown.map((raw, index) => {
    const component = themedOf(raw);
    const type = typeOf(component);
    const box = boxOf(component, sizeOf, kFallbackSize);
    if (!isEditMode && isCulled(component, view, undefined, pipes.routes.get(String(component.id))?.bounds)) return null;
    const rawTag = ['sts', 'val', 'action'].map((role) => component.tags?.[role]).find((t) => typeof t === 'string' && t.trim() !== '') as string | undefined;
    const override = isEditMode ? undefined : overrides.get(String(component.id), rawTag === undefined ? undefined : reader.substitute(rawTag));
    const inputs = isEditMode ? editInputs(component) : monitoringInputs(component, reader, override);
    const effect = isEditMode ? undefined : conditionEffect(component, reader);
    if (effect === 'hide' || (!isEditMode && !textVisible(component, reader))) return null;
    const disabled = effect === 'disable';
    const clickable = isClickable(component, disabled);
    const byWorker = render.ready && !isEditMode && render.drawn.has(raw);
    if (byWorker && !keepsMainNode(component, clickable, inputs.effectiveLabel !== undefined)) return null;
    // Plain fittings go to the one non-listening pipe layer while monitoring.
    if (!byWorker && drawsOnFastLayer({ type, isEditMode, clickable, labelled: inputs.effectiveLabel !== undefined, stale: inputs.stale }, fastPipeDrawer()?.types))
      return { element: null, isStatic: false, fast: { component, width: box.width, height: box.height, opacity: componentOpacity(component, disabled) } as FastPipeEntry };
    const signature = isEditMode ? '' : byWorker ? `${inputs.stale}` : componentSignature(component, (id) => reader.getVal(type, id), reader.getTagUnit, inputs.stale) + `|${override ?? ''}|${overrideVersion}`;
    const htmlSymbol = registry.lookupHtml(type);
    const opacity = componentOpacity(component, disabled);
    const html: HtmlSymbolEntry | undefined = htmlSymbol && {
      id: String(component.id),
      component,
      html: htmlSymbol,
      inputs: { w: box.width, h: box.height, comp: component, ...inputs, theme, isEditMode, zIndex: index, ...symbolServices },
      opacity,
      disabled,
      signature,
    };
    const element = (
      <CanvasItem
        key={String(component.id)}
        component={component}
        width={box.width}
        height={box.height}
        index={index}
        inputs={inputs}
        theme={theme}
        isEditMode={isEditMode}
        opacity={opacity}
        draggable={isEditMode && component.locked !== true && type !== 'ConnectedPipe'}
        listening={isEditMode || clickable}
        handCursor={!isEditMode && !disabled && showsHand(component)}
        renderer={byWorker ? workerHitArea : registry.lookup(type)}
        ownCaption={registry.drawsOwnCaption(type)}
        htmlDrawn={html !== undefined}
        ownHitArea={registry.drawsOwnHitArea(type)}
        routed={pipes.routes.get(String(component.id))}
        signature={signature}
        symbolServices={symbolServices}
        nodeRef={nodeRef}
        onPointerDown={onPointerDown}
        onActivate={onActivate}
        onDoubleClick={onDoubleClick}
        onDragStart={onDragStart}
        onDragMove={onDragMove}
        onDragEnd={onDragEnd}
        dragBound={dragBound}
      />
    );
    return { element, isStatic: !isEditMode && isStaticComponent(component), fast: undefined, html };
  });

  const looks = band ? bandLooks(band) : undefined;
  const controlsShown = props.showZoomControls !== false && props.previewMode !== true;
  const listOpen = isEditMode && props.componentListOpen === true;
  const bars =
    props.previewMode !== true && (isEditMode || props.zoom > 101)
      ? scrollBars(canvas, scale, { width: stage.width - (listOpen ? kComponentListWidth : 0), height: stage.height }, pan)
      : [];
  const onZoomStep = (direction: 'in' | 'out') => {
    const step = zoomStep(props.zoom, direction);
    if (step.resetPan) setPan({ x: 0, y: 0 });
    props.onZoomChange?.(step.zoom);
  };
  const onZoomReset = () => {
    setPan({ x: 0, y: 0 });
    props.onZoomChange?.(90);
  };
  return (
    <div ref={setContainer} className="tv-graphic-canvas" data-testid="graphic-canvas" style={{ position: 'relative', width: '100%', height: '100%', overflow: 'hidden', cursor: commands.armed ? 'crosshair' : undefined }} onContextMenu={(e) => e.preventDefault()}>
      {stage.width > 0 && (
        <Stage ref={stageRef} width={stage.width} height={stage.height} scaleX={scale} scaleY={scale} x={pan.x} y={pan.y} onMouseDown={onStageDown} onMouseMove={onStageMove} onMouseUp={onStageUp} onClick={pipes.onStageClick} onContextMenu={commands.onContextMenu} onWheel={onWheel} onTouchStart={onTouchStart} onTouchMove={onTouchMove} onTouchEnd={onTouchEnd}>
          <Layer listening={isEditMode}>
            <Rect
              name="background-grid"
              width={canvas.width}
              height={canvas.height}
              fill={props.background ?? (theme === 'light' ? '#f8fafc' : '#0f172a')}
              shadowColor="rgba(0,0,0,0.5)"
              shadowBlur={15}
              shadowOffset={{ x: 2, y: 4 }}
              shadowOpacity={theme === 'light' ? 0.2 : 0.4}
            />
            {isEditMode &&
              props.canvasSettings?.showGrid !== false &&
              (props.renderGrid
                ? props.renderGrid({ width: canvas.width, height: canvas.height, theme, gridType: props.canvasSettings?.gridType === 'dots' ? 'dots' : 'lines' })
                : props.canvasSettings?.gridType === 'dots' ? <GridDots width={canvas.width} height={canvas.height} theme={theme} /> : <GridLines width={canvas.width} height={canvas.height} theme={theme} />)}
          </Layer>
          <Layer ref={staticLayer} name="static-layer" listening={false}>
            {items.filter((i) => i?.isStatic).map((i) => i!.element)}
          </Layer>
          {!isEditMode && <FastPipeLayer entries={items.flatMap((i) => (i?.fast ? [i.fast] : []))} />}
          <Layer ref={dynamicLayer} name="dynamic-layer" listening={!pipes.drawing}>
            {items.filter((i) => i && !i.isStatic).map((i) => i!.element)}
          </Layer>
          {isEditMode && (
            <Layer name="edit-layer">
              <Transformer
                ref={transformer}
                rotateEnabled={false}
                keepRatio={false}
                anchorSize={10}
                anchorCornerRadius={5}
                anchorFill="#ffffff"
                anchorStroke="#3b82f6"
                borderStroke="#3b82f6"
                borderDash={[4, 4]}
                boundBoxFunc={(old, next) => (Math.abs(next.width) < 5 || Math.abs(next.height) < 5 ? old : next)}
                onTransformEnd={onTransformEnd}
              />
              {band && looks && (
                <Rect
                  name="rubber-band"
                  x={Math.min(band.start.x, band.end.x)}
                  y={Math.min(band.start.y, band.end.y)}
                  width={Math.abs(band.end.x - band.start.x)}
                  height={Math.abs(band.end.y - band.start.y)}
                  fill={looks.fill}
                  stroke={looks.stroke}
                  dash={'dash' in looks ? [...looks.dash] : undefined}
                  strokeWidth={1 / scale}
                  listening={false}
                />
              )}
              {pipes.editLayer}
            </Layer>
          )}
        </Stage>
      )}
      {stage.width > 0 && <HtmlSymbolLayer entries={items.flatMap((i) => (i?.html ? [i.html] : []))} isEditMode={isEditMode} stage={stageRef} nodes={nodes.current} width={stage.width} height={stage.height} />}
      {stage.width > 0 && <RenderOverlay generation={render.generation} canvasRef={render.canvasRef} {...overlaySize(stage, canvas, scale)} scale={scale} pan={pan} hidden={isEditMode || !render.ready} />}
      {stage.width > 0 && bars.length > 0 && (
        <ScrollBars bars={bars} pan={pan} stage={stage} onPan={(axis, value) => setPan((p) => (axis === 'x' ? { x: value, y: p.y } : { x: p.x, y: value }))} />
      )}
      {stage.width > 0 && controlsShown && <ZoomButtons isEditMode={isEditMode} zoom={props.zoom} onStep={onZoomStep} onReset={onZoomReset} />}
      {commands.overlay}
      {pipes.overlay}
      {viewerSource !== undefined && <ImageViewer src={viewerSource} onClose={() => setViewerSource(undefined)} />}
    </div>
  );
}
