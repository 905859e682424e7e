// Painting the grid with the mouse, as a state machine the grid component only feeds.
import { cloneGrid, fillRectangle, type Grid } from './grid';

export interface Cell {
  day: number;
  slot: number;
}

export interface PaintState {
  mode: 'idle' | 'painting' | 'rectangle';
  value: boolean;
  anchor?: Cell; // the rectangle's first corner
  pointer?: Cell; // the rectangle's other corner
  last?: Cell; // the cell painted last while the button is held
  lastPressed?: Cell; // for Shift spans, across presses
}

export interface PaintStep {
  state: PaintState;
  grid: Grid;
  // A completed edit: the grid goes into the history.
  record: boolean;
}

export const kIdle: PaintState = { mode: 'idle', value: true };

function paintSpan(grid: Grid, from: Cell | undefined, to: Cell, value: boolean): Grid {
  const next = cloneGrid(grid);
  if (from && from.day === to.day) {
    for (let s = Math.min(from.slot, to.slot); s <= Math.max(from.slot, to.slot); s += 1) next[to.day]![s] = value;
  } else next[to.day]![to.slot] = value;
  return next;
}

export function press(state: PaintState, grid: Grid, cell: Cell, button: 'left' | 'right', shift: boolean): PaintStep {
  if (state.mode === 'rectangle') {
    const base = { mode: 'idle' as const, value: true, lastPressed: state.lastPressed };
    if (button === 'right') return { state: base, grid, record: false };
    return { state: base, grid: fillRectangle(grid, state.anchor!, state.pointer ?? cell, true), record: true };
  }
  if (button === 'right' && !grid[cell.day]![cell.slot]) {
    return { state: { mode: 'rectangle', value: true, anchor: cell, pointer: cell, lastPressed: state.lastPressed }, grid, record: false };
  }
  const value = button === 'left';
  const from = shift ? state.lastPressed : undefined;
  return { state: { mode: 'painting', value, last: cell, lastPressed: cell }, grid: paintSpan(grid, from, cell, value), record: false };
}

export function enter(state: PaintState, grid: Grid, cell: Cell): PaintStep {
  if (state.mode === 'rectangle') return { state: { ...state, pointer: cell }, grid, record: false };
  if (state.mode !== 'painting') return { state, grid, record: false };
  return { state: { ...state, last: cell }, grid: paintSpan(grid, state.last, cell, state.value), record: false };
}

// The button released or the pointer leaving the grid ends painting; a rectangle stays open.
export function release(state: PaintState, grid: Grid): PaintStep {
  if (state.mode !== 'painting') return { state, grid, record: false };
  return { state: { mode: 'idle', value: true, lastPressed: state.lastPressed }, grid, record: true };
}

export function inRectangle(state: PaintState, cell: Cell): boolean {
  if (state.mode !== 'rectangle' || !state.anchor || !state.pointer) return false;
  const { anchor: a, pointer: b } = state;
  return (
    cell.day >= Math.min(a.day, b.day) &&
    cell.day <= Math.max(a.day, b.day) &&
    cell.slot >= Math.min(a.slot, b.slot) &&
    cell.slot <= Math.max(a.slot, b.slot)
  );
}
