// The chart's tooltip: the time, then each pen's tag name (its id below when different) and
// its value with one decimal.
import { localDateTime } from '../../kit/timeText';
import type { Pen } from './trendPens';

interface TooltipEntry {
  dataKey?: unknown;
  value?: unknown;
}

export interface TrendTooltipProps {
  pens: readonly Pen[];
  names: readonly string[];
  active?: boolean;
  label?: unknown;
  payload?: readonly TooltipEntry[];
}

const fullTime = (ms: number) => localDateTime(new Date(ms));

export function TrendTooltip({ pens, names, active, label, payload }: TrendTooltipProps) {
  if (!active || !payload || payload.length === 0) return null;
  const entries = payload.filter((e) => typeof e.dataKey === 'string' && e.dataKey.startsWith('v') && typeof e.value === 'number');
  if (entries.length === 0) return null;
  return (
    <div className="tv-trend-tooltip" data-testid="trend-tooltip">
      <div className="tv-trend-tooltip-time">{typeof label === 'number' ? fullTime(label) : ''}</div>
      {entries.map((e) => {
        const index = Number((e.dataKey as string).slice(1));
        const pen = pens[index];
        if (!pen) return null;
        const name = names[index] ?? pen.key;
        return (
          <div key={pen.id} className="tv-trend-tooltip-row">
            <span className="tv-trend-swatch" style={{ background: pen.color }} />
            <span>
              {name}
              {name !== pen.key && <small className="tv-trend-tooltip-id">{pen.key}</small>}
            </span>
            <b>{(e.value as number).toFixed(1)}</b>
          </div>
        );
      })}
    </div>
  );
}
