// What a 16-float record cannot hold, per kind, keyed by record index.
import { parsePath, type PathCommand } from './svgPath';

type Rec = Record<string, unknown>;

export interface ShapeEntry {
  cornerRadius: number;
  rx: number;
  ry: number;
}
export interface CardEntry {
  title: string;
  titleColor: string;
  titleFontSize: number;
  align: string;
  cornerRadius: number;
  useHeader: boolean;
}
export interface TableCell {
  value?: unknown;
  displayValue?: unknown;
  isTagBinding?: unknown;
  tagId?: unknown;
}
export interface TableEntry {
  rows: number;
  cols: number;
  cells: Record<string, TableCell>;
  textColor: string;
  fontSize: number;
}
export interface ArrowEntry {
  headSize: string;
  headStyle: string;
  doubleArrow: boolean;
  flowDirection: number;
  animType: unknown;
}
export interface PipeEntry {
  type: string;
  pipeSize: number;
  pathData: string;
  path: Path2D | undefined;
  animType: unknown;
  flowDirection: number;
}
export interface LineEntry {
  points: number[];
  dash: number[];
  opacity: number;
}
export interface TextEntry {
  type: string;
  label: string;
  unit: string;
  fontSize: number;
  textColor: string;
  fontFamily: string;
  fontWeight: string;
  textAlign: string;
  decimals: unknown;
  displayValue: unknown;
  isTagBinding: boolean;
  cornerRadius: number;
  // Kept between frames: the canvas font and the text shown for the current displayValue.
  font?: string;
  shown?: string;
  shownFor?: unknown;
}
export interface ImageEntry {
  src: string;
  bitmap: ImageBitmap | undefined;
}
export interface PathEntry {
  commands: PathCommand[];
  path: Path2D | undefined;
}

export class SideTables {
  shapes = new Map<number, ShapeEntry>();
  cards = new Map<number, CardEntry>();
  tables = new Map<number, TableEntry>();
  arrows = new Map<number, ArrowEntry>();
  pipes = new Map<number, PipeEntry>();
  lines = new Map<number, LineEntry>();
  texts = new Map<number, TextEntry>();
  images = new Map<number, ImageEntry>();
  paths = new Map<number, PathEntry>();

  clear(): void {
    for (const table of [this.shapes, this.cards, this.tables, this.arrows, this.pipes, this.lines, this.texts, this.images, this.paths]) table.clear();
  }
}

export function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export function text(value: unknown, fallback: string): string {
  return typeof value === 'string' && value !== '' ? value : fallback;
}

export function numbers(value: unknown): number[] {
  return Array.isArray(value) ? value.filter((v): v is number => typeof v === 'number' && Number.isFinite(v)) : [];
}

export function rec(value: unknown): Rec {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Rec) : {};
}

// Path2D exists in the worker and the browser, not under Node.
export function makePath(data: string): Path2D | undefined {
  return data !== '' && typeof Path2D !== 'undefined' ? new Path2D(data) : undefined;
}

export { parsePath };
