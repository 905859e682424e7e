// Undo and redo of the page list. Each entry is a whole page list; lists made by immer share the
// records an edit did not touch, so thirty of them cost little more than one.
import type { PageRecord } from './activePage';

export const kUndoDepth = 30;
// Continuous edits (drags, arrow keys) closer together than this are one undo step.
export const kContinuousGapMs = 800;

export interface UndoHistory {
  undo: readonly PageRecord[][];
  redo: readonly PageRecord[][];
  // Time of the last continuous edit of the current run; null when no run is going on.
  lastContinuousAt: number | null;
}

export const kEmptyHistory: UndoHistory = { undo: [], redo: [], lastContinuousAt: null };

// The history after an edit of `current`; a continuous edit inside a run adds no entry.
export function pushUndo(h: UndoHistory, current: PageRecord[], now: number, continuous = false): UndoHistory {
  if (continuous && h.lastContinuousAt !== null && now - h.lastContinuousAt <= kContinuousGapMs) {
    return { ...h, redo: [], lastContinuousAt: now };
  }
  const undo = [...h.undo, current];
  if (undo.length > kUndoDepth) undo.splice(0, undo.length - kUndoDepth);
  return { undo, redo: [], lastContinuousAt: continuous ? now : null };
}

// The list to show and the history after an undo; null when there is nothing to undo.
export function undoStep(h: UndoHistory, current: PageRecord[]): { pages: PageRecord[]; history: UndoHistory } | null {
  const pages = h.undo[h.undo.length - 1];
  if (!pages) return null;
  return { pages, history: { undo: h.undo.slice(0, -1), redo: [current, ...h.redo], lastContinuousAt: null } };
}

export function redoStep(h: UndoHistory, current: PageRecord[]): { pages: PageRecord[]; history: UndoHistory } | null {
  const pages = h.redo[0];
  if (!pages) return null;
  const undo = [...h.undo, current];
  if (undo.length > kUndoDepth) undo.splice(0, undo.length - kUndoDepth);
  return { pages, history: { undo, redo: h.redo.slice(1), lastContinuousAt: null } };
}
