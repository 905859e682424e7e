// A pane's loaded rows and loading flag. A failed load raises its alert and keeps the rows shown
// before.
import { useCallback, useRef, useState } from 'react';

import { getTagHistoryPage } from '../../api/history';
import { showMessage } from '../../notifications/messages';
import { fetchReportHistory, HistoryAnswerError, type HistoryPage } from './reportFetch';
import { koreanTimestamp, queryBounds, reportRows, type ReportColumn, type ReportRow } from './reportRules';

export interface LoadedPane {
  columns: ReportColumn[];
  rows: ReportRow[];
  modelNames: string[];
  start: string;
  end: string;
  cut: boolean;
}

export function useReportPane(texts: { failed: string; error: string }, page: HistoryPage = getTagHistoryPage, format: (ms: number) => string = koreanTimestamp) {
  const [loaded, setLoaded] = useState<LoadedPane | null>(null);
  const [loading, setLoading] = useState(false);
  const serial = useRef(0);
  const query = useCallback(
    async (columns: ReportColumn[], modelNames: string[], start: string, end: string) => {
      const mine = ++serial.current;
      setLoading(true);
      try {
        const bounds = queryBounds(start, end);
        const fetched = await fetchReportHistory(page, columns.map((c) => c.id), bounds.start, bounds.end);
        if (mine !== serial.current) return;
        setLoaded({ columns, rows: reportRows(fetched.points, columns, format), modelNames, start, end, cut: fetched.cut });
      } catch (error) {
        if (mine === serial.current) showMessage(error instanceof HistoryAnswerError ? texts.failed : texts.error);
      } finally {
        if (mine === serial.current) setLoading(false);
      }
    },
    [page, texts.failed, texts.error, format],
  );
  // A new selection: nothing loaded for it yet.
  const clear = useCallback(() => {
    serial.current++;
    setLoaded(null);
    setLoading(false);
  }, []);
  return { loaded, loading, query, clear };
}
