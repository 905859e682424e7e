// One chart group: its title, Y range fields, the pens' areas with their averages and the
// outlier marks at the plot's edge, or the group's empty state.
import { useCallback, useMemo } from 'react';
import { Area, CartesianGrid, ComposedChart, ReferenceDot, ReferenceLine, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';

import { useI18n } from '../../i18n/I18nProvider';
import type { Pen } from './trendPens';
import { pointLabel, timeTicks, type TimeRange } from './trendRanges';
import { chartRows, yDomain, type PenStats, type Series } from './trendSeries';
import { TrendTooltip } from './TrendTooltip';

export interface TrendGroupChartProps {
  group: number;
  showTitle: boolean;
  selected: boolean;
  onSelect: () => void;
  pens: readonly Pen[];
  penIndices: readonly number[]; // indices into pens and series drawn here (visible ones)
  hasPens: boolean; // the group holds pens, visible or not
  series: Series;
  from: number;
  to: number;
  stats: readonly PenStats[];
  range: TimeRange;
  animate: boolean;
  yMin: string;
  yMax: string;
  onYRange: (min: string, max: string) => void;
  names: readonly string[];
  onChooseModel: () => void;
  onQuery?: () => void;
}

interface MarkProps {
  cx?: number;
  cy?: number;
}

export function TrendGroupChart(p: TrendGroupChartProps) {
  const { t } = useI18n();
  const rows = useMemo(() => (p.to >= p.from ? chartRows(p.series, p.penIndices, p.from, p.to) : []), [p.series, p.penIndices, p.from, p.to]);
  const domain = useMemo(() => yDomain(rows, p.penIndices, p.yMin, p.yMax), [rows, p.penIndices, p.yMin, p.yMax]);
  // Outliers, left out of the lines, marked on the plot's top or bottom edge.
  const marks = useMemo(() => {
    const out: { pen: number; t: number; up: boolean }[] = [];
    const keys = p.penIndices.map((i) => [i, `o${i}`] as const);
    for (const row of rows) for (const [i, key] of keys) if (row[key] !== undefined) out.push({ pen: i, t: row.t, up: row[key]! > 0 });
    return out;
  }, [rows, p.penIndices]);
  const hasData = p.to >= p.from && p.series.count > 0;
  const t0 = hasData ? p.series.timeAt(p.from) : 0;
  const t1 = hasData ? p.series.timeAt(p.to) : 1;
  // Stable props: the chart re-registers an axis or grid whose props changed.
  const ticks = useMemo(() => timeTicks(p.range, t0, t1), [p.range, t0, t1]);
  const xDomain = useMemo(() => [t0, t1], [t0, t1]);
  const gridX = useCallback(
    ({ offset }: { offset: { left?: number; width?: number } }) => ticks.map((tick) => (offset.left ?? 0) + (t1 > t0 ? ((tick - t0) / (t1 - t0)) * (offset.width ?? 0) : 0)),
    [ticks, t0, t1],
  );
  const range = p.range;
  const xLabel = useCallback((ms: number) => pointLabel(range, ms), [range]);
  const tooltip = useMemo(() => <TrendTooltip pens={p.pens} names={p.names} />, [p.pens, p.names]);
  return (
    <section className={`tv-trend-group${p.selected ? ' selected' : ''}`} data-testid={`trend-group-${p.group}`} onClick={p.onSelect}>
      <header className="tv-trend-group-head">
        {p.showTitle && <span className="tv-trend-group-title">{`${t('trend.group')}${p.group + 1}`}</span>}
        <span className="tv-trend-yrange" onClick={(e) => e.stopPropagation()}>
          {t('trend.yRange')}
          <input data-testid={`trend-ymin-${p.group}`} placeholder={t('trend.yMin')} value={p.yMin} onChange={(e) => p.onYRange(e.target.value, p.yMax)} />
          <input data-testid={`trend-ymax-${p.group}`} placeholder={t('trend.yMax')} value={p.yMax} onChange={(e) => p.onYRange(p.yMin, e.target.value)} />
        </span>
      </header>
      {!p.hasPens ? (
        <div className="tv-trend-empty" data-testid="trend-group-empty">
          <div>{t('trend.groupEmpty')}</div>
          <button type="button" onClick={p.onChooseModel}>{t('trend.chooseModel')}</button>
        </div>
      ) : !hasData ? (
        <div className="tv-trend-empty" data-testid="trend-no-data">
          <div>{t('trend.noData')}</div>
          {p.onQuery && <button type="button" onClick={p.onQuery}>{t('trend.query')}</button>}
        </div>
      ) : (
        <div className="tv-trend-plot" data-testid="trend-plot" data-points={rows.length}>
          <ResponsiveContainer width="100%" height="100%">
            <ComposedChart data={rows} margin={kMargin}>
              <defs>
                {p.penIndices.map((i) => (
                  <linearGradient key={i} id={`tv-trend-fill-${p.group}-${i}`} x1="0" y1="0" x2="0" y2="1">
                    <stop offset="0%" stopColor={p.pens[i]!.color} stopOpacity={0.25} />
                    <stop offset="100%" stopColor={p.pens[i]!.color} stopOpacity={0.02} />
                  </linearGradient>
                ))}
              </defs>
              <CartesianGrid
                strokeDasharray="3 3"
                stroke="var(--border-color)"
                verticalCoordinatesGenerator={gridX}
              />
              <XAxis dataKey="t" type="number" scale="time" domain={xDomain} ticks={ticks} interval={0} allowDataOverflow tickFormatter={xLabel} fontSize={11} />
              <YAxis domain={domain} interval={0} allowDataOverflow fontSize={11} width={56} tickFormatter={yLabel} />
              <Tooltip content={tooltip} isAnimationActive={false} />
              {p.penIndices.map((i) => (
                <Area
                  key={`a${i}`}
                  type="monotone"
                  dataKey={`v${i}`}
                  stroke={p.pens[i]!.color}
                  strokeWidth={1.5}
                  fill={`url(#tv-trend-fill-${p.group}-${i})`}
                  dot={false}
                  activeDot={false}
                  connectNulls
                  isAnimationActive={p.animate}
                  animationDuration={800}
                />
              ))}
              {p.penIndices.map((i) =>
                p.stats[i] && p.stats[i]!.count > 0 ? (
                  <ReferenceLine key={`r${i}`} y={p.stats[i]!.avg} stroke={p.pens[i]!.color} strokeOpacity={0.4} strokeDasharray="6 4" ifOverflow="hidden" />
                ) : null,
              )}
              {marks.map((m) => (
                <ReferenceDot
                  key={`o${m.pen}-${m.t}`}
                  x={m.t}
                  y={m.up ? domain[1] : domain[0]}
                  ifOverflow="visible"
                  shape={(props: MarkProps) => outlierMark(props, m.up, p.pens[m.pen]!.color, t('trend.outlierTitle'))}
                />
              ))}
            </ComposedChart>
          </ResponsiveContainer>
        </div>
      )}
    </section>
  );
}

const kMargin = { top: 8, right: 16, bottom: 4, left: 4 };
const yLabel = (v: number) => String(Number(v.toFixed(2)));

// Six ticks spread over the span (the time scale's own ticks crowd on short spans); the grid's
// vertical lines are placed from them too, which spares the library measuring every label.
// A small triangle on the plot's top or bottom edge, pointing out of the plot.
function outlierMark(m: MarkProps, up: boolean, color: string, title: string) {
  if (m.cx === undefined || m.cy === undefined) return <g />;
  const y = m.cy;
  const d = up ? `M${m.cx - 4},${y + 6} L${m.cx + 4},${y + 6} L${m.cx},${y}Z` : `M${m.cx - 4},${y - 6} L${m.cx + 4},${y - 6} L${m.cx},${y}Z`;
  return (
    <path d={d} fill={color} data-testid="trend-outlier">
      <title>{title}</title>
    </path>
  );
}
