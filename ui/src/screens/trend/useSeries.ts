// The series of the fetched rows, built in steps between which the page stays responsive; the
// previous series stays on screen meanwhile.
import { useLayoutEffect, useState } from 'react';

import type { HistoryPoint } from '../../api/history';
import { buildSeries, seriesBuilder, type PenRange, type Series } from './trendSeries';

export const kSeriesStepRows = 40_000;

// A task of its own without the timer's clamp.
function nextTask(run: () => void): () => void {
  const channel = new MessageChannel();
  channel.port1.onmessage = run;
  channel.port2.postMessage(null);
  return () => channel.port1.close();
}

export function useSeries(rows: readonly HistoryPoint[], keys: readonly string[], ranges: readonly PenRange[]): Series {
  const [series, setSeries] = useState<Series>(() => buildSeries(rows.length <= kSeriesStepRows ? rows : [], keys, ranges));
  useLayoutEffect(() => {
    if (rows.length <= kSeriesStepRows) {
      setSeries(buildSeries(rows, keys, ranges));
      return;
    }
    const builder = seriesBuilder(rows, keys, ranges);
    let cancel = () => undefined as void;
    const run = () => {
      if (builder.step(kSeriesStepRows)) setSeries(builder.series);
      else cancel = nextTask(run);
    };
    // The first step before the page paints: a task of its own would wait for the next frame.
    run();
    return () => cancel();
  }, [rows, keys, ranges]);
  return series;
}
