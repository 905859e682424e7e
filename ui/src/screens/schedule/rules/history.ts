// The grid's editing history: completed edits appended after the current entry, dropping redo entries.
import { cloneGrid, type Grid } from './grid';

export interface GridHistory {
  entries: Grid[];
  index: number;
}

export function startHistory(grid: Grid): GridHistory {
  return { entries: [cloneGrid(grid)], index: 0 };
}

export function record(history: GridHistory, grid: Grid): GridHistory {
  return { entries: [...history.entries.slice(0, history.index + 1), cloneGrid(grid)], index: history.index + 1 };
}

export function undo(history: GridHistory): GridHistory {
  return history.index > 0 ? { ...history, index: history.index - 1 } : history;
}

export function redo(history: GridHistory): GridHistory {
  return history.index < history.entries.length - 1 ? { ...history, index: history.index + 1 } : history;
}

export function current(history: GridHistory): Grid {
  return history.entries[history.index]!;
}

export type HistoryKey = 'undo' | 'redo' | null;

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo.
export function historyKey(e: { key: string; ctrlKey: boolean; metaKey?: boolean; shiftKey: boolean }): HistoryKey {
  if (!e.ctrlKey && !e.metaKey) return null;
  const key = e.key.toLowerCase();
  if (key === 'z') return e.shiftKey ? 'redo' : 'undo';
  if (key === 'y') return 'redo';
  return null;
}
