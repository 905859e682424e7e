// Where each pipe fitting runs inside its box: the pieces of its path, its open ends, its default
// thickness, and the reducer's and the bridge's shapes. The edit drawings, the plain monitoring
// layer and the render worker all draw from here, so a pipe keeps its place and bore between them.
import { parseDecimal } from '../../polling/tagValues';

type Rec = Record<string, unknown>;

const n = (v: number) => String(Math.round(v * 1000) / 1000);

export const kPipeColour = '#94a3b8';

export interface Point {
  x: number;
  y: number;
}

// A straight piece, or a quadratic curve through `via`.
export interface PipePiece {
  from: Point;
  to: Point;
  via?: Point;
}

export const kPathFittings = [
  'PipeH', 'PipeV', 'PipeElbowTR', 'PipeElbowTL', 'PipeElbowBR', 'PipeElbowBL',
  'PipeTeeDown', 'PipeTeeUp', 'PipeTeeRight', 'PipeTeeLeft', 'PipeCross',
] as const;
export type PathFittingType = (typeof kPathFittings)[number];

export const kFittingTypes = [...kPathFittings, 'PipeReducer', 'PipeBridge'] as const;
export type FittingType = (typeof kFittingTypes)[number];

const kPathSet = new Set<string>(kPathFittings);

export function isPathFitting(type: string): type is PathFittingType {
  return kPathSet.has(type);
}

// A fitting's default thickness against its box; the edit drawing's bridge is thinner.
export const kPipeShare = 0.3;
export const kBridgeShare = 0.25;

// The thickness a fitting takes without a size of its own.
export function defaultPipeSize(type: string, w: number, h: number, bridgeShare = kBridgeShare): number {
  if (type === 'PipeH') return kPipeShare * h;
  if (type === 'PipeV') return kPipeShare * w;
  if (type === 'PipeBridge') return bridgeShare * Math.min(w, h);
  return kPipeShare * Math.min(w, h);
}

// style.pipeSize when it is a positive number, else the default.
export function pipeSizeOf(type: string, style: Record<string, unknown> | undefined, w: number, h: number): number {
  const size = parseDecimal(style?.pipeSize);
  return size !== undefined && size > 0 ? size : defaultPipeSize(type, w, h);
}

// style.strokeColor, else the record's colour, else the pipe colour.
export function pipeColourOf(component: { style?: unknown; color?: unknown }): string {
  const style = (component.style ?? {}) as { strokeColor?: unknown };
  if (typeof style.strokeColor === 'string' && style.strokeColor.trim() !== '') return style.strokeColor;
  if (typeof component.color === 'string' && component.color.trim() !== '') return component.color;
  return kPipeColour;
}

const p = (x: number, y: number): Point => ({ x, y });

export function fittingPieces(type: PathFittingType, w: number, h: number, t: number): PipePiece[] {
  const cx = w / 2;
  const cy = h / 2;
  switch (type) {
    case 'PipeH':
      return [{ from: p(0, cy), to: p(w, cy) }];
    case 'PipeV':
      return [{ from: p(cx, 0), to: p(cx, h) }];
    case 'PipeElbowTR':
      return [{ from: p(0, cy), via: p(cx, cy), to: p(cx, h) }];
    case 'PipeElbowTL':
      return [{ from: p(w, cy), via: p(cx, cy), to: p(cx, h) }];
    case 'PipeElbowBR':
      return [{ from: p(0, cy), via: p(cx, cy), to: p(cx, 0) }];
    case 'PipeElbowBL':
      return [{ from: p(w, cy), via: p(cx, cy), to: p(cx, 0) }];
    case 'PipeTeeDown': {
      const y = 0.2 * h + t / 2;
      return [{ from: p(0, y), to: p(w, y) }, { from: p(cx, y), to: p(cx, h) }];
    }
    case 'PipeTeeUp': {
      const y = 0.6 * h + t / 2;
      return [{ from: p(0, y), to: p(w, y) }, { from: p(cx, 0.1 * h), to: p(cx, y) }];
    }
    case 'PipeTeeRight': {
      const x = 0.2 * w + t / 2;
      return [{ from: p(x, 0), to: p(x, h) }, { from: p(x, cy), to: p(0.9 * w, cy) }];
    }
    case 'PipeTeeLeft': {
      const x = 0.6 * w + t / 2;
      return [{ from: p(x, 0), to: p(x, h) }, { from: p(0.1 * w, cy), to: p(x, cy) }];
    }
    case 'PipeCross':
      return [{ from: p(0, cy), to: p(w, cy) }, { from: p(cx, 0), to: p(cx, h) }];
  }
}

// between: what stands between a point's x and y (the render worker writes "x,y").
export function piecesPath(pieces: readonly PipePiece[], between: ' ' | ',' = ' '): string {
  const at = (pt: Point) => `${n(pt.x)}${between}${n(pt.y)}`;
  return pieces.map(({ from, via, to }) => `M ${at(from)} ` + (via ? `Q ${at(via)} ${at(to)}` : `L ${at(to)}`)).join(' ');
}

// The open ends: piece ends that do not meet another piece.
export function fittingEnds(pieces: readonly PipePiece[]): Point[] {
  return pieces.flatMap((piece) => [piece.from, piece.to].filter((pt) => !pieces.some((q) => q !== piece && onPiece(pt, q))));
}

function onPiece(pt: Point, piece: PipePiece): boolean {
  if (piece.via) return false;
  const { from, to } = piece;
  const cross = (to.x - from.x) * (pt.y - from.y) - (to.y - from.y) * (pt.x - from.x);
  if (Math.abs(cross) > 1e-9) return false;
  return pt.x >= Math.min(from.x, to.x) && pt.x <= Math.max(from.x, to.x) && pt.y >= Math.min(from.y, to.y) && pt.y <= Math.max(from.y, to.y);
}

// A fitting's drawn path and thickness, from its box and style.
export function fittingStroke(type: PathFittingType, w: number, h: number, style: Record<string, unknown> | undefined): { d: string; thickness: number } {
  const thickness = pipeSizeOf(type, style, w, h);
  return { d: piecesPath(fittingPieces(type, w, h, thickness)), thickness };
}

// The reducer's scale: its pipe size against the default thickness, 1 without one.
export function reducerScale(style: Record<string, unknown> | undefined, w: number, h: number): number {
  const size = parseDecimal(style?.pipeSize);
  const base = kPipeShare * Math.min(w, h);
  return size !== undefined && size > 0 && base > 0 ? size / base : 1;
}

export interface ReducerShape {
  // Flat x, y lists of closed polygons: wide section, cone, narrow section; the sheen across them.
  sections: [number[], number[], number[]];
  sheen: number[];
  wide: number;
  narrow: number;
}

// Wide section over the left 40 %, cone from 40 % to 60 %, narrow section over the right 40 %.
export function reducerShape(w: number, h: number, s: number): ReducerShape {
  const cy = h / 2;
  const wide = 0.6 * h * s;
  const narrow = 0.4 * h * s;
  // The edge at k (1 the top, -1 the bottom) of each section.
  const a = (k: number) => cy - (k * wide) / 2;
  const b = (k: number) => cy - (k * narrow) / 2;
  const x1 = 0.4 * w;
  const x2 = 0.6 * w;
  return {
    sections: [
      [0, a(1), x1, a(1), x1, a(-1), 0, a(-1)],
      [x1, a(1), x2, b(1), x2, b(-1), x1, a(-1)],
      [x2, b(1), w, b(1), w, b(-1), x2, b(-1)],
    ],
    // A band over the upper half, from 0.7 to 0.3 of the half height.
    sheen: [0, a(0.7), x1, a(0.7), x2, b(0.7), w, b(0.7), w, b(0.3), x2, b(0.3), x1, a(0.3), 0, a(0.3)],
    wide,
    narrow,
  };
}

export interface BridgeShape {
  radius: number;
  run: string;
  stubs: string;
}

export const bridgeRadius = (w: number, h: number, t: number) => Math.max(1.5 * t, 0.3 * Math.min(w, h));

export function bridgeShape(w: number, h: number, t: number): BridgeShape {
  const cx = w / 2;
  const cy = h / 2;
  const radius = bridgeRadius(w, h, t);
  const top = cy - radius;
  // The crossing pipe shows above the hop and inside it, with a gap where the hop passes over.
  const gap = t;
  return {
    radius,
    run: `M 0 ${n(cy)} L ${n(cx - radius)} ${n(cy)} A ${n(radius)} ${n(radius)} 0 0 1 ${n(cx + radius)} ${n(cy)} L ${n(w)} ${n(cy)}`,
    stubs: `M ${n(cx)} 0 L ${n(cx)} ${n(Math.max(0, top - gap))} M ${n(cx)} ${n(Math.min(h, top + gap))} L ${n(cx)} ${n(h)}`,
  };
}

// The render worker's reading of a record. It takes a numeric pipeSize, else the record's or
// the style's stroke width, else the default with the bridge at the common share, and strokes the
// bridge's crossing pipe whole under the hop.

function finite(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

function positive(value: unknown): number | undefined {
  const v = finite(value);
  return v !== undefined && v > 0 ? v : undefined;
}

export function overlayPipeSize(component: Rec): number {
  const type = typeof component.type === 'string' ? component.type : '';
  if (!type.includes('Pipe')) return 0;
  const style = component.style !== null && typeof component.style === 'object' ? (component.style as Rec) : {};
  const given = positive(style.pipeSize) ?? positive(component.strokeWidth) ?? positive(style.strokeWidth);
  return given ?? defaultPipeSize(type, finite(component.width) ?? 100, finite(component.height) ?? 100, kPipeShare);
}

function polylinePath(points: unknown): string | undefined {
  if (!Array.isArray(points) || points.length < 4) return undefined;
  const v = points.map((p) => (typeof p === 'number' && Number.isFinite(p) ? p : 0));
  let d = '';
  for (let i = 0; i + 1 < v.length; i += 2) d += `${i === 0 ? 'M' : ' L'} ${n(v[i]!)},${n(v[i + 1]!)}`;
  return d;
}

// w, h: the component's box; t: its pipe size. A free "Pipe" follows its points, else runs
// straight across; the reducer and the bridge have no path of their own.
export function overlayPipePath(type: string, w: number, h: number, t: number, points?: unknown): string {
  if (type === 'Pipe') return polylinePath(points) ?? piecesPath(fittingPieces('PipeH', w, h, t), ',');
  return isPathFitting(type) ? piecesPath(fittingPieces(type, w, h, t), ',') : '';
}

export function overlayBridgePath(w: number, h: number, t: number): string {
  const p = t > 0 ? t : kBridgeShare * Math.min(w, h);
  return `${bridgeShape(w, h, p).run} M ${n(w / 2)} 0 L ${n(w / 2)} ${n(h)}`;
}
