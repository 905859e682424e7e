// The table's configuration as its tab edits it: the defaults, and resizing that keeps every
// cell definition (a table made smaller and larger again gets its cells back).
export interface TableCell {
  value?: string;
  isTagBinding?: boolean;
  tagId?: string;
  [field: string]: unknown;
}

export interface TableConfig {
  rows: number;
  cols: number;
  cells: Record<string, TableCell>;
  template: string;
  headerRow: boolean;
  boldHeader: boolean;
  boldCol1: boolean;
  [field: string]: unknown;
}

export const kTableTemplates = ['cyber', 'steel', 'orange', 'classic'] as const;

const positiveInt = (v: unknown, fallback: number) => (typeof v === 'number' && Number.isFinite(v) && v >= 1 ? Math.floor(v) : fallback);

export function tableConfig(raw: unknown): TableConfig {
  const c = raw && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  return {
    ...c,
    rows: positiveInt(c.rows, 4),
    cols: positiveInt(c.cols, 3),
    cells: c.cells && typeof c.cells === 'object' ? (c.cells as Record<string, TableCell>) : {},
    template: typeof c.template === 'string' ? c.template : 'classic',
    headerRow: c.headerRow !== false,
    boldHeader: c.boldHeader !== false,
    boldCol1: c.boldCol1 === true,
  };
}

export const cellKey = (row: number, col: number) => `${row}_${col}`;

// Rows and columns change; cells outside the new size stay in the config.
export function resizeTable(raw: unknown, rows: number, cols: number): TableConfig {
  const config = tableConfig(raw);
  return { ...config, rows: Math.max(1, Math.floor(rows)), cols: Math.max(1, Math.floor(cols)) };
}

export function setCell(raw: unknown, key: string, patch: Partial<TableCell>): TableConfig {
  const config = tableConfig(raw);
  return { ...config, cells: { ...config.cells, [key]: { ...(config.cells[key] ?? {}), ...patch } } };
}
