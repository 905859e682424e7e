// The table: its four looks, the style's overrides, and what each cell shows.
import { parseDecimal } from '../../polling/tagValues';

type Rec = Record<string, unknown>;

export interface TableLook {
  table: string;
  text: string;
  border: string;
  headerFrom: string;
  headerTo: string;
  headerText: string;
  firstColumn: string;
  grid: string;
  stripe: string;
}

const kLooks: Record<'classic' | 'steel' | 'orange' | 'cyan', TableLook> = {
  classic: { table: '#ffffff', text: '#0f172a', border: '#64748b', headerFrom: '#f8fafc', headerTo: '#e2e8f0', headerText: '#0f172a', firstColumn: '#f8fafc', grid: '#94a3b8', stripe: '#f8fafc' },
  steel: { table: '#1e293b', text: '#f8fafc', border: '#475569', headerFrom: '#334155', headerTo: '#1e293b', headerText: '#38bdf8', firstColumn: 'rgba(51, 65, 85, 0.3)', grid: '#334155', stripe: 'rgba(255, 255, 255, 0.02)' },
  orange: {
    table: 'rgba(15, 13, 10, 0.9)',
    text: '#f59e0b',
    border: '#f59e0b',
    headerFrom: 'rgba(245, 158, 11, 0.25)',
    headerTo: 'rgba(245, 158, 11, 0.05)',
    headerText: '#fbbf24',
    firstColumn: 'rgba(245, 158, 11, 0.05)',
    grid: 'rgba(245, 158, 11, 0.3)',
    stripe: 'rgba(245, 158, 11, 0.02)',
  },
  cyan: {
    table: 'rgba(12, 16, 23, 0.85)',
    text: '#e2e8f0',
    border: '#00f3ff',
    headerFrom: 'rgba(0, 243, 255, 0.25)',
    headerTo: 'rgba(0, 243, 255, 0.05)',
    headerText: '#00f3ff',
    firstColumn: 'rgba(0, 243, 255, 0.05)',
    grid: 'rgba(0, 243, 255, 0.3)',
    stripe: 'rgba(0, 243, 255, 0.02)',
  },
};

export function tableTemplate(template: unknown): keyof typeof kLooks {
  return template === 'classic' || template === 'steel' || template === 'orange' ? template : 'cyan';
}

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

export interface TableConfig {
  rows: number;
  cols: number;
  cells: Record<string, { value?: unknown; isTagBinding?: unknown; tagId?: unknown }>;
  headerRow: boolean;
  boldHeader: boolean;
  boldCol1: boolean;
  look: TableLook;
  lineWidth: number;
  fontSize: number;
  fontFamily: string;
}

function count(value: unknown, fallback: number): number {
  const n = parseDecimal(value);
  return n !== undefined && n >= 1 ? Math.floor(n) : fallback;
}

export function tableConfig(comp: Rec): TableConfig {
  const config = (comp.config !== null && typeof comp.config === 'object' ? comp.config : {}) as Rec;
  const style = (comp.style !== null && typeof comp.style === 'object' ? comp.style : {}) as Rec;
  const look = { ...kLooks[tableTemplate(config.template)] };
  const bg = str(style.backgroundColor);
  if (bg !== undefined && bg.toLowerCase() !== 'transparent') look.table = bg;
  const text = str(style.textColor);
  if (text !== undefined) look.text = text;
  const stroke = str(style.strokeColor);
  if (stroke !== undefined && stroke.toLowerCase() !== '#ffffff') {
    look.border = stroke;
    look.grid = stroke;
  }
  const cells = config.cells !== null && typeof config.cells === 'object' ? (config.cells as TableConfig['cells']) : {};
  return {
    rows: count(config.rows, 4),
    cols: count(config.cols, 3),
    cells,
    headerRow: config.headerRow !== false,
    boldHeader: config.boldHeader !== false,
    boldCol1: config.boldCol1 === true,
    look,
    lineWidth: parseDecimal(style.strokeWidth) ?? 1,
    fontSize: parseDecimal(style.fontSize) ?? 14,
    fontFamily: str(style.fontFamily) ?? 'sans-serif',
  };
}

export type CellContent = { kind: 'text'; text: string } | { kind: 'tag'; tagId: string };

export function cellContent(config: TableConfig, row: number, col: number): CellContent {
  const cell = config.cells[`${row}_${col}`];
  if (cell && cell.isTagBinding === true && typeof cell.tagId === 'string' && cell.tagId !== '') return { kind: 'tag', tagId: cell.tagId };
  const value = cell?.value;
  return { kind: 'text', text: value === undefined || value === null ? '' : String(value) };
}

export interface CellLook {
  fill: 'header' | string | undefined;
  text: string;
  bold: boolean;
}

export function cellLook(config: TableConfig, row: number, col: number): CellLook {
  const { look } = config;
  if (config.headerRow && row === 0) return { fill: 'header', text: look.headerText, bold: config.boldHeader };
  const stripe = row % 2 === 1 ? look.stripe : undefined;
  if (col === 0) return { fill: look.firstColumn, text: look.text, bold: config.boldCol1 };
  return { fill: stripe, text: look.text, bold: false };
}

// A bound cell shows its value with one decimal (the value itself keeps its digits).
export function tagCellText(value: unknown): string {
  const n = parseDecimal(value);
  return n === undefined ? (value === undefined || value === null ? '' : String(value)) : n.toFixed(1);
}
