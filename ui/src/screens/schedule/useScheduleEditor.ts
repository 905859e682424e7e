// The editor of the selected schedule: its loaded data, the grid being painted and its history.
// Unsaved edits are dropped when another schedule is selected. Until the selected schedule's data
// is in, the editor shows a blank grid and takes no edit: the last schedule's grid must never be
// painted on or saved under another tag, and a late load must not wipe what was painted.
import { useCallback, useEffect, useRef, useState } from 'react';

import type { SchedulesApi } from '../../api/schedules';
import { isSuccess } from '../../platform/http';
import type { Grid } from './rules/grid';
import { current, record, redo, startHistory, undo, type GridHistory } from './rules/history';
import { blankData, dataFromStored, type ScheduleData } from './rules/scheduleData';

export interface ScheduleEditor {
  data: ScheduleData; // with the grid shown
  loaded: boolean; // the selected schedule's data is in
  setField: (change: Partial<Omit<ScheduleData, 'grid'>>) => void;
  // A grid shown while painting, not yet an edit of the history.
  showGrid: (grid: Grid) => void;
  commitGrid: (grid: Grid) => void;
  undo: () => void;
  redo: () => void;
  canUndo: boolean;
  canRedo: boolean;
}

export function useScheduleEditor(api: SchedulesApi, selectedId: string | null): ScheduleEditor {
  const [data, setData] = useState<ScheduleData>(blankData);
  const [history, setHistory] = useState<GridHistory>(() => startHistory(blankData().grid));
  const loading = useRef(0);
  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  const loaded = selectedId !== null && loadedFor === selectedId;
  const editing = useRef(loaded);
  editing.current = loaded;

  const reset = useCallback((next: ScheduleData) => {
    setData(next);
    setHistory(startHistory(next.grid));
  }, []);

  useEffect(() => {
    const run = ++loading.current;
    reset(blankData());
    setLoadedFor(null);
    if (!selectedId) return;
    // Anything but "success", or a failure, resets the editor.
    void api
      .get(selectedId)
      .then((reply) => (isSuccess(reply) ? dataFromStored(reply.schedule?.data) : blankData()))
      .catch(() => blankData())
      .then((next) => {
        if (run !== loading.current) return;
        reset(next);
        setLoadedFor(selectedId);
      });
  }, [api, selectedId, reset]);

  const showGrid = useCallback((grid: Grid) => {
    if (editing.current) setData((d) => ({ ...d, grid }));
  }, []);
  const commitGrid = useCallback((grid: Grid) => {
    if (!editing.current) return;
    setData((d) => ({ ...d, grid }));
    setHistory((h) => record(h, grid));
  }, []);
  const step = (move: (h: GridHistory) => GridHistory) => {
    if (!loaded) return;
    const next = move(history);
    setHistory(next);
    setData((d) => ({ ...d, grid: current(next) }));
  };
  return {
    data,
    loaded,
    setField: (change) => {
      if (loaded) setData((d) => ({ ...d, ...change }));
    },
    showGrid,
    commitGrid,
    undo: () => step(undo),
    redo: () => step(redo),
    canUndo: loaded && history.index > 0,
    canRedo: loaded && history.index < history.entries.length - 1,
  };
}
