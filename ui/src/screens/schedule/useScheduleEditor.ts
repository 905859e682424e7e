// The editor of the selected schedule: its loaded data, the grid being painted and its history.
// Unsaved edits are dropped when another schedule is selected.
import { useCallback, useEffect, useRef, useState } from 'react';

import type { SchedulesApi } from '../../api/schedules';
import { isSuccess } from '../../platform/http';
import type { Grid } from './rules/grid';
import { current, record, redo, startHistory, undo, type GridHistory } from './rules/history';
import { blankData, dataFromStored, type ScheduleData } from './rules/scheduleData';

export interface ScheduleEditor {
  data: ScheduleData; // with the grid shown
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

  const reset = useCallback((next: ScheduleData) => {
    setData(next);
    setHistory(startHistory(next.grid));
  }, []);

  useEffect(() => {
    const run = ++loading.current;
    if (!selectedId) {
      reset(blankData());
      return;
    }
    // Anything but "success", or a failure, resets the editor.
    void api
      .get(selectedId)
      .then((reply) => (isSuccess(reply) ? dataFromStored(reply.schedule?.data) : blankData()))
      .catch(() => blankData())
      .then((next) => {
        if (run === loading.current) reset(next);
      });
  }, [api, selectedId, reset]);

  const showGrid = useCallback((grid: Grid) => setData((d) => ({ ...d, grid })), []);
  const commitGrid = useCallback((grid: Grid) => {
    setData((d) => ({ ...d, grid }));
    setHistory((h) => record(h, grid));
  }, []);
  const step = (move: (h: GridHistory) => GridHistory) => {
    const next = move(history);
    setHistory(next);
    setData((d) => ({ ...d, grid: current(next) }));
  };
  return {
    data,
    setField: (change) => setData((d) => ({ ...d, ...change })),
    showGrid,
    commitGrid,
    undo: () => step(undo),
    redo: () => step(redo),
    canUndo: history.index > 0,
    canRedo: history.index < history.entries.length - 1,
  };
}
