// A palette item placed on the page, by a drop or by a click while it is armed: the new record,
// centred on the point and kept within 1500 units outside the canvas.
import { placedComponentId, uniqueId, userGraphicId, type Random } from '../../model/ids';
import { labelBase, nextLabel, nextName } from '../../model/numbering';
import { isDrawable, type ComponentRecord } from '../../model/records';
import { placementOf, type SymbolPlacement, type SymbolSize } from '../../symbol';
import { armedPayload, type ArmedItem, type PlacementPayload } from '../../tools/placement';
import type { Point } from './copyRules';

export type PlacementMode = 'drop' | 'click';

export interface PlacementContext {
  mode: PlacementMode;
  page: readonly unknown[];
  canvas: { width: number; height: number };
  sizeOf: (type: string) => { w: number; h: number };
  t: (key: string) => string;
  now: number;
  random?: Random;
}

export const kPlacementReach = 1500;
export const kImageSize = 100;

// What a placement asks for: a record, or the file chooser of a plain "Image" first.
export type Placement = { kind: 'component'; component: ComponentRecord } | { kind: 'pickImage' };

const round2 = (v: number) => Math.round(v * 100) / 100;

export function centredAt(point: Point, width: number, height: number, canvas: { width: number; height: number }): Point {
  const clamp = (v: number, max: number) => Math.min(Math.max(v, -kPlacementReach), max);
  return {
    x: clamp(point.x - width / 2, canvas.width + kPlacementReach - width),
    y: clamp(point.y - height / 2, canvas.height + kPlacementReach - height),
  };
}

// SVG path texts of the line types in their own box.
export function pipePoints(w: number): string {
  return `M 0 0 L ${round2(w)} 0`;
}
export function arrowPoints(w: number, h: number): string {
  return `M 0 ${round2(h / 2)} L ${round2(w)} ${round2(h / 2)}`;
}
export function polylinePoints(w: number, h: number): string {
  const zig: Array<[number, number]> = [
    [0, 1],
    [0.2, 0.2],
    [0.4, 0.7],
    [0.6, 0.3],
    [0.8, 0.8],
    [1, 0.1],
  ];
  return zig.map(([fx, fy], i) => `${i === 0 ? 'M' : 'L'} ${round2(fx * w)} ${round2(fy * h)}`).join(' ');
}

function labelsAndNames(page: readonly unknown[]) {
  const drawn = page.filter(isDrawable);
  return {
    labels: drawn.map((c) => (typeof c.label === 'string' ? c.label : '')),
    names: drawn.map((c) => (typeof c.name === 'string' ? c.name : '')),
    ids: new Set(drawn.map((c) => c.id)),
  };
}

// The initial fields of a dropped item.
function dropDefaults(item: SymbolPlacement | undefined, size: SymbolSize): Partial<ComponentRecord> {
  return { style: {}, ...item?.drop?.(size) };
}

// The few initial fields of an item placed by click.
function clickDefaults(item: SymbolPlacement | undefined, size: SymbolSize, t: (key: string) => string): Partial<ComponentRecord> {
  return item?.click?.(size, t) ?? { style: {} };
}

// A user or library graphic: an image of 100 x 100 from its SVG text or its raster source.
function userGraphic(payload: PlacementPayload, point: Point, ctx: PlacementContext): ComponentRecord | null {
  const svg = payload.customSvgContent;
  const raster = payload.customRasterSrc;
  if (!svg && !raster) return null;
  const taken = labelsAndNames(ctx.page);
  const graphicName = payload.customImageName ?? '';
  const at = centredAt(point, kImageSize, kImageSize, ctx.canvas);
  const record: ComponentRecord = {
    id: uniqueId(ctx.mode === 'drop' ? placedComponentId(ctx.now, ctx.random) : userGraphicId(ctx.now), taken.ids),
    type: 'Image',
    x: at.x,
    y: at.y,
    width: kImageSize,
    height: kImageSize,
    label: nextLabel(graphicName || ctx.t('palette.userGraphicLabel'), taken.labels),
    tags: {},
    showLabel: false,
    src: svg ? `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}` : raster,
    customSvgName: graphicName,
    style: { enableZoomOnClick: false },
  };
  if (svg) record.isCustomSvg = true;
  if (ctx.mode === 'drop') record.name = nextName(graphicName.replace(/[^A-Za-z0-9_]/g, '') || 'CustomImage', taken.names);
  return record;
}

// The image chosen in the file chooser after a plain "Image" was placed.
export function imageComponent(dataUrl: string, point: Point, ctx: PlacementContext): ComponentRecord {
  const taken = labelsAndNames(ctx.page);
  const at = centredAt(point, kImageSize, kImageSize, ctx.canvas);
  return {
    id: uniqueId(placedComponentId(ctx.now, ctx.random), taken.ids),
    type: 'Image',
    x: at.x,
    y: at.y,
    width: kImageSize,
    height: kImageSize,
    label: nextLabel(ctx.t('palette.imageLabel'), taken.labels),
    name: nextName('Image', taken.names),
    tags: {},
    showLabel: false,
    src: dataUrl,
    style: { enableZoomOnClick: false },
  };
}

export function placement(payload: PlacementPayload, point: Point, ctx: PlacementContext): Placement | null {
  const itemType = payload.componentType;
  if (!itemType) return null;
  if (itemType === 'Image') return { kind: 'pickImage' };
  if (itemType === 'CustomImage') {
    const component = userGraphic(payload, point, ctx);
    return component ? { kind: 'component', component } : null;
  }
  const item = placementOf(itemType);
  const type = item?.placesAs ?? itemType;
  // A variant placed as another type keeps the size of its palette item.
  const size = ctx.sizeOf(itemType);
  const taken = labelsAndNames(ctx.page);
  const at = centredAt(point, size.w, size.h, ctx.canvas);
  const defaults = ctx.mode === 'drop' ? dropDefaults(item, size) : clickDefaults(item, size, ctx.t);
  const base = labelBase(type, ctx.t);
  const component: ComponentRecord = {
    id: uniqueId(placedComponentId(ctx.now, ctx.random), taken.ids),
    type,
    x: at.x,
    y: at.y,
    width: size.w,
    height: size.h,
    label: nextLabel(base, taken.labels),
    name: nextName(type, taken.names),
    tags: {},
    showLabel: false,
    ...defaults,
  };
  return { kind: 'component', component };
}

export const kImageAccept = 'image/png,image/jpeg,image/svg+xml,image/webp,.png,.jpg,.jpeg,.svg,.webp';

// A left press on the stage in edit mode takes the armed item (and disarms it) for placement.
export function takeArmedPress(store: { getState(): { armed: ArmedItem | null; arm(item: ArmedItem | null): void } }, isEditMode: boolean, button: number): PlacementPayload | null {
  const { armed, arm } = store.getState();
  if (!armed || !isEditMode || button !== 0) return null;
  arm(null);
  return armedPayload(armed);
}
