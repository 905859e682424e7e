// Where each fixed pipe fitting runs inside its box: the pieces of its path, its open ends and
// its default thickness. Shared by the shaded drawings and the plain monitoring layer, so both
// draw the same pipe.
import { parseDecimal } from '../../polling/tagValues';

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

// The thickness a fitting takes without a style pipeSize.
export function defaultPipeSize(type: string, w: number, h: number): number {
  if (type === 'PipeH') return 0.3 * h;
  if (type === 'PipeV') return 0.3 * w;
  if (type === 'PipeBridge') return 0.25 * Math.min(w, h);
  return 0.3 * Math.min(w, h);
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

const n = (v: number) => String(Math.round(v * 1000) / 1000);

export function piecesPath(pieces: readonly PipePiece[]): string {
  return pieces
    .map(({ from, via, to }) => `M ${n(from.x)} ${n(from.y)} ` + (via ? `Q ${n(via.x)} ${n(via.y)} ${n(to.x)} ${n(to.y)}` : `L ${n(to.x)} ${n(to.y)}`))
    .join(' ');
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
