// The record kinds of the render worker, one per component type; the first applicable row wins.
export const RenderKind = {
  Circle: 2,
  Lamp: 3,
  Card: 4,
  Table: 5,
  Arrow: 6,
  Pipe: 7,
  Line: 8,
  Text: 9,
  Rect: 10,
  RoundRect: 11,
  ShapeCircle: 12,
  Ellipse: 13,
  Image: 14,
  Path: 15,
} as const;

export type RenderKindCode = (typeof RenderKind)[keyof typeof RenderKind];

const kTextTypes = new Set(['ValueBox', 'Text', 'SymbolText', 'Title', 'Label']);

export function renderKindOf(type: string, shapeType?: unknown): RenderKindCode {
  const circleShape = type === 'SymbolShape' && shapeType === 'circle';
  if (type === 'Rect' || type === 'ShapeRect' || (type === 'SymbolShape' && !circleShape)) return RenderKind.Rect;
  if (type === 'RoundRect') return RenderKind.RoundRect;
  if (type === 'Circle' || type === 'ShapeCircle' || circleShape) return RenderKind.ShapeCircle;
  if (type === 'ShapeEllipse') return RenderKind.Ellipse;
  if (type === 'ShapePath') return RenderKind.Path;
  if (type === 'Lamp') return RenderKind.Lamp;
  if (type === 'DashboardCard') return RenderKind.Card;
  if (type === 'Table') return RenderKind.Table;
  if (type === 'Arrow') return RenderKind.Arrow;
  if (type.includes('Pipe')) return RenderKind.Pipe;
  if (type === 'Line') return RenderKind.Line;
  if (kTextTypes.has(type)) return RenderKind.Text;
  if (type === 'Image' || type === 'UrlImage') return RenderKind.Image;
  return RenderKind.Circle;
}

export function isShapeKind(kind: number): boolean {
  return kind >= RenderKind.Rect && kind <= RenderKind.Ellipse;
}

// Drawn as a plain fill-and-stroke shape.
export function isBasicKind(kind: number): boolean {
  return kind === RenderKind.Circle || kind === RenderKind.Lamp || kind === RenderKind.Card || isShapeKind(kind);
}

// Slots of one 16-float record.
export const Slot = {
  kind: 0,
  x: 1,
  y: 2,
  w: 3,
  h: 4,
  fillR: 5,
  fillG: 6,
  fillB: 7,
  fillA: 8,
  rotation: 9,
  strokeWidth: 10,
  strokeR: 11,
  strokeG: 12,
  strokeB: 13,
  strokeA: 14,
  flag: 15,
} as const;
export const kRecordFloats = 16;
