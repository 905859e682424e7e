// One component on the canvas: its drawing from the registry (or the placeholder), its position,
// rotation and mirror, the stale mark, and the pointer wiring the canvas gives it.
import type Konva from 'konva';
import { memo, type ReactNode } from 'react';
import { Circle, Group, Rect, Text } from 'react-konva';

import type { ComponentInputs, RuntimeComponent } from '../runtime/componentInputs';
import type { CanvasTheme } from '../runtime/themeAdapt';
import { hasRole, kPlaceholderFill, kPlaceholderText, type SymbolInputs, type SymbolRenderer } from '../symbol';
import { LineDrawing } from '../tools/pipes/LineDrawing';
import { boxArea, drawnInCanvasUnits } from '../tools/pipes/lineItems';
import type { RoutedPipe } from '../tools/pipes/routing';

export interface CanvasItemProps {
  component: RuntimeComponent;
  width: number;
  height: number;
  index: number;
  inputs: ComponentInputs;
  theme: CanvasTheme;
  isEditMode: boolean;
  opacity: number;
  draggable: boolean;
  listening: boolean;
  handCursor: boolean;
  renderer: SymbolRenderer | undefined;
  // The drawing writes its caption itself.
  ownCaption?: boolean;
  // The HTML layer draws it: here only its hit box.
  htmlDrawn?: boolean;
  // The drawing's own nodes take the pointer: no hit box under it.
  ownHitArea?: boolean;
  // A connected pipe's path, routed by the canvas over the whole page.
  routed?: RoutedPipe;
  // Recomputed by the canvas from the bound values; only a change redraws the item.
  signature: string;
  symbolServices: Pick<SymbolInputs, 'getVal' | 'getTagName' | 'onControl' | 'getTagUnit' | 'resizeComponent'>;
  nodeRef: (id: string, node: Konva.Group | null) => void;
  onPointerDown: (event: Konva.KonvaEventObject<MouseEvent>, component: RuntimeComponent) => void;
  onActivate: (event: Konva.KonvaEventObject<MouseEvent>, component: RuntimeComponent) => void;
  onDoubleClick: (component: RuntimeComponent) => void;
  onDragStart: (event: Konva.KonvaEventObject<DragEvent>, component: RuntimeComponent) => void;
  onDragMove: (event: Konva.KonvaEventObject<DragEvent>, component: RuntimeComponent) => void;
  onDragEnd: (event: Konva.KonvaEventObject<DragEvent>, component: RuntimeComponent) => void;
  dragBound: (component: RuntimeComponent) => (pos: Konva.Vector2d) => Konva.Vector2d;
}

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function Placeholder({ type, width, height }: { type: string; width: number; height: number }) {
  return (
    <>
      <Rect width={width} height={height} fill={kPlaceholderFill} stroke={kPlaceholderText} strokeWidth={1} />
      <Text text={type} width={width} height={height} align="center" verticalAlign="middle" fill={kPlaceholderText} fontSize={Math.max(8, Math.min(14, height / 3))} />
    </>
  );
}

function CanvasItemView(props: CanvasItemProps) {
  const { component, width, height, inputs } = props;
  const id = String(component.id);
  const type = typeof component.type === 'string' ? component.type : '';
  let drawing: ReactNode = null;
  if (hasRole(type, 'canvasLine')) {
    drawing = <LineDrawing component={component} type={type} width={width} height={height} val={inputs.val} routed={props.routed} />;
  } else if (props.renderer) {
    drawing = props.renderer({
      w: width,
      h: height,
      comp: component,
      ...inputs,
      theme: props.theme,
      isEditMode: props.isEditMode,
      zIndex: props.index,
      ...props.symbolServices,
    }) as ReactNode;
  }
  const own = !drawnInCanvasUnits(type);
  const flipX = own && component.flipX === true;
  const flipY = own && component.flipY === true;
  return (
    <Group
      ref={(node) => props.nodeRef(id, node)}
      id={id}
      name="canvas-item"
      x={own ? num(component.x, 0) : 0}
      y={own ? num(component.y, 0) : 0}
      rotation={own ? num(component.rotation, 0) : 0}
      opacity={props.opacity}
      draggable={props.draggable}
      listening={props.listening}
      dragBoundFunc={props.draggable ? props.dragBound(component) : undefined}
      onMouseDown={(e) => props.onPointerDown(e, component)}
      onClick={(e) => props.onActivate(e, component)}
      onTap={(e) => props.onActivate(e as unknown as Konva.KonvaEventObject<MouseEvent>, component)}
      onDblClick={() => props.onDoubleClick(component)}
      onDragStart={(e) => props.onDragStart(e, component)}
      onDragMove={(e) => props.onDragMove(e, component)}
      onDragEnd={(e) => props.onDragEnd(e, component)}
      onMouseEnter={(e) => {
        if (props.handCursor) e.target.getStage()!.container().style.cursor = 'pointer';
      }}
      onMouseLeave={(e) => {
        e.target.getStage()!.container().style.cursor = '';
      }}
    >
      <Group scaleX={flipX ? -1 : 1} scaleY={flipY ? -1 : 1} offsetX={flipX ? width : 0} offsetY={flipY ? height : 0}>
        {/* The hit area covers the whole box, so thin drawings can still be grabbed. */}
        {boxArea(type) !== 'none' && <Rect width={width} height={height} fill="transparent" listening={boxArea(type) === 'hit' && !props.ownHitArea} />}
        {drawing ?? (props.htmlDrawn ? null : <Placeholder type={type} width={width} height={height} />)}
      </Group>
      {inputs.effectiveLabel !== undefined && !props.ownCaption && (
        <Text text={inputs.effectiveLabel} y={height + 4} width={width} align="center" fontSize={12} fill={props.theme === 'light' ? '#1e293b' : '#e2e8f0'} listening={false} />
      )}
      {inputs.stale && (
        <Group x={width - 12} y={-8} listening={false} name="stale-mark">
          <Circle radius={10} fill="#ef4444" />
          <Text text="!" x={-10} y={-7} width={20} align="center" fontSize={14} fontStyle="bold" fill="#ffffff" />
        </Group>
      )}
    </Group>
  );
}

// Redrawn only when its record, geometry, values (signature), mode, theme or index change.
export const CanvasItem = memo(
  CanvasItemView,
  (a, b) =>
    a.component === b.component &&
    a.width === b.width &&
    a.height === b.height &&
    a.signature === b.signature &&
    a.theme === b.theme &&
    a.isEditMode === b.isEditMode &&
    a.index === b.index &&
    a.opacity === b.opacity &&
    a.draggable === b.draggable &&
    a.listening === b.listening &&
    a.renderer === b.renderer &&
    a.ownCaption === b.ownCaption &&
    a.htmlDrawn === b.htmlDrawn &&
    a.ownHitArea === b.ownHitArea &&
    a.routed?.d === b.routed?.d &&
    a.inputs.val === b.inputs.val &&
    a.inputs.stale === b.inputs.stale,
);
