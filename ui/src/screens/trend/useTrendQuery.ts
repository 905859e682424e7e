// The chart's query: on a change of pens, range or custom bounds, on demand, and every 30 s in
// range "1h", while the chart is shown; the table tab, or a window the operator cannot see,
// asks for nothing, and the chart is read again when it shows once more. A failed or empty
// answer empties the chart without a message.
import { useCallback, useEffect, useRef, useState } from 'react';

import { getTagHistoryPage, type HistoryPoint } from '../../api/history';
import { usePageVisible } from '../../kit/usePageVisible';
import { fetchRange, kMaxRangeSamples, type FetchPage } from './historyPaging';
import { kLiveRefreshMs, rangeWindow, type TimeRange } from './trendRanges';

export interface TrendQueryResult {
  rows: HistoryPoint[];
  cut: boolean;
  lastQueryAt: Date | null;
}

const kEmpty: TrendQueryResult = { rows: [], cut: false, lastQueryAt: null };

export function useTrendQuery(
  keys: readonly string[],
  range: TimeRange,
  custom: { start: string; end: string } | null,
  shown = true,
  maxSamples = kMaxRangeSamples,
) {
  const [result, setResult] = useState<TrendQueryResult>(kEmpty);
  const serial = useRef(0);
  const keyText = keys.join(',');

  const run = useCallback(async () => {
    const ids = keyText ? keyText.split(',') : [];
    const mine = ++serial.current;
    if (ids.length === 0) {
      setResult(kEmpty);
      return;
    }
    const now = new Date();
    const window = rangeWindow(range, now, custom ?? undefined);
    if (!window) {
      setResult({ ...kEmpty, lastQueryAt: now });
      return;
    }
    const page: FetchPage = (start, end, limit) => getTagHistoryPage(ids, start, end, limit).catch(() => null);
    const paged = await fetchRange(page, ids.length, window.start, window.end, window.limit, maxSamples);
    if (mine !== serial.current) return;
    setResult({ rows: paged?.rows ?? [], cut: paged?.cut ?? false, lastQueryAt: new Date() });
  }, [keyText, range, custom, maxSamples]);

  const visible = usePageVisible();
  const active = shown && visible;

  useEffect(() => {
    if (active) void run();
  }, [run, active]);

  useEffect(() => {
    if (!active || range !== '1h' || !keyText) return;
    const timer = setInterval(() => void run(), kLiveRefreshMs);
    return () => clearInterval(timer);
  }, [range, keyText, run, active]);

  // A late answer after leaving the screen is dropped.
  useEffect(() => () => void (serial.current += 1), []);

  return { ...result, refresh: run };
}
