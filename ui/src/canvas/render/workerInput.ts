// The page's mapping of a component to the render worker's input record: the prefix substitution
// applied to every bound tag id, and the edit drawing's looks.
import { overlayPipePath, overlayPipeSize } from '../model/pipeGeometry';
import { editLook } from './editLooks';
import type { MappingContext, WorkerInput } from './workerRecord';

type Rec = Record<string, unknown>;

function rec(value: unknown): Rec {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Rec) : {};
}

function tagId(value: unknown, substitute: (id: string) => string): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? substitute(value) : undefined;
}

function finite(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

// The table's cells with their bound ids substituted; other keys kept as stored.
function substitutedConfig(config: unknown, substitute: (id: string) => string): unknown {
  const own = rec(config);
  if (!own.cells || typeof own.cells !== 'object') return config;
  const cells: Rec = {};
  for (const [key, cell] of Object.entries(rec(own.cells))) {
    const c = rec(cell);
    cells[key] = typeof c.tagId === 'string' && c.tagId.trim() !== '' ? { ...c, tagId: substitute(c.tagId) } : cell;
  }
  return { ...own, cells };
}

export function toWorkerInput(component: Rec, context: MappingContext): WorkerInput {
  const type = typeof component.type === 'string' ? component.type : '';
  const style = rec(component.style);
  const tags = rec(component.tags);
  const animations = component.animations !== null && typeof component.animations === 'object' ? rec(component.animations) : undefined;
  const pipeSize = overlayPipeSize(component);
  const label = component.label ?? component.text;
  const input: WorkerInput = {
    type,
    x: component.x,
    y: component.y,
    width: component.width,
    height: component.height,
    radius: component.radius,
    rx: component.radiusX ?? component.rx,
    ry: component.radiusY ?? component.ry,
    fill: component.fill,
    color: component.color,
    bgColor: style.backgroundColor,
    stroke: component.stroke,
    borderColor: style.borderColor,
    strokeWidth: component.strokeWidth,
    borderWidth: style.borderWidth,
    rotation: component.rotation,
    onColor: component.onColor,
    offColor: component.offColor,
    tagSts: tagId(tags.sts, context.substitute),
    tagVal: tagId(tags.val, context.substitute),
    anim: animations ? { type: animations.type, color: animations.color, onState: animations.onState, onValue: animations.onValue } : null,
    label: typeof label === 'string' ? label : label === undefined || label === null ? '' : String(label),
    textAlign: style.textAlign,
    fontSize: style.fontSize ?? component.fontSize,
    textColor: style.textColor,
    fontFamily: style.fontFamily ?? component.fontFamily,
    fontWeight: style.fontWeight ?? component.fontWeight,
    decimals: style.decimals,
    unit: style.unit ?? component.unit,
    dash: component.dash ?? style.dash,
    opacity: component.opacity,
    cornerRadius: style.cornerRadius,
    useHeader: style.useHeader,
    src: component.src ?? component.image,
    data: component.data,
    shapeType: component.shapeType,
    config: substitutedConfig(component.config, context.substitute),
    arrowHeadSize: style.arrowHeadSize,
    arrowHeadStyle: style.arrowHeadStyle,
    doubleArrow: style.doubleArrow,
    flowDirection: animations?.flowDirection,
    points: component.points,
    pipeSize,
    pipePathData: type.includes('Pipe') ? overlayPipePath(type, finite(component.width, 100), finite(component.height, 100), pipeSize, component.points) : '',
  };
  return { ...input, ...editLook(component, input, context) };
}
