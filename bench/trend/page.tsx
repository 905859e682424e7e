// The two sides of the trend bench on one page, chosen by the query: ?side=trend hands a month
// of parsed reply rows to the trend screen's chart (series built in steps, statistics,
// decimation, the group chart and its slider); ?side=bare paints the same pens already decimated to the plot's pixel
// width in a bare recharts chart. Buttons start the first paint and the zoom to the last day.
import { useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { Area, ComposedChart, XAxis, YAxis } from 'recharts';

import '../../ui/src/kit/theme.css';
import type { HistoryPoint } from '../../ui/src/api/history';
import { I18nProvider } from '../../ui/src/i18n/I18nProvider';
import { RangeSlider } from '../../ui/src/screens/trend/RangeSlider';
import { TrendGroupChart } from '../../ui/src/screens/trend/TrendGroupChart';
import { kPenColors, type Pen } from '../../ui/src/screens/trend/trendPens';
import { pointLabel } from '../../ui/src/screens/trend/trendRanges';
import { spanStats } from '../../ui/src/screens/trend/trendSeries';
import { useSeries } from '../../ui/src/screens/trend/useSeries';
import '../../ui/src/screens/trend/trend.css';

const query = new URLSearchParams(location.search);
const kRows = 250_000;
const kStepS = 10;
const kPens = 4;
const kWidth = 1200;
const kHeight = 460;
const kPlotWidth = kWidth - 16 - 4 - 56; // the group chart's margins and Y axis
const kDayRows = 86400 / kStepS;

const pad = (n: number) => String(n).padStart(2, '0');
const stored = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;

// A month of one row per 10 s, four pens, with a one-sample spike now and then.
function monthRows(): HistoryPoint[] {
  const start = new Date(2026, 1, 1).getTime();
  let seed = 7;
  const random = () => ((seed = (seed * 16807) % 2147483647) / 2147483647);
  const rows: HistoryPoint[] = new Array(kRows);
  for (let i = 0; i < kRows; i++) {
    const row: HistoryPoint = { time: stored(new Date(start + i * kStepS * 1000)) };
    for (let p = 0; p < kPens; p++) row[`P${p}`] = Number((50 + 20 * Math.sin(i / (2000 + 500 * p)) + 5 * random() + (random() < 0.0005 ? 30 : 0)).toFixed(2));
    rows[i] = row;
  }
  // As the screen gets them: parsed from a reply's text.
  return JSON.parse(JSON.stringify(rows)) as HistoryPoint[];
}

const rows = monthRows();
(window as unknown as { __ready: boolean }).__ready = true;
const pens: Pen[] = Array.from({ length: kPens }, (_, p) => ({ id: `p${p}`, key: `P${p}`, name: `P${p}`, color: kPenColors[p]!, unit: '', visible: true, tagType: 'AI', groupId: 0 }));
const kNoRanges = pens.map(() => ({ min: '', max: '' }));
const kKeys = pens.map((p) => p.key);

function TrendSide() {
  const [shown, setShown] = useState<HistoryPoint[]>([]);
  const series = useSeries(shown, kKeys, kNoRanges);
  const count = series.count;
  const [span, setSpan] = useState<{ from: number; to: number } | null>(null);
  const from = span?.from ?? 0;
  const to = span?.to ?? count - 1;
  const stats = useMemo(() => spanStats(series, from, to), [series, from, to]);
  const indices = useMemo(() => pens.map((_, i) => i), []);
  return (
    <div>
      <button type="button" id="show" onClick={() => setShown(rows)}>show</button>
      <button type="button" id="zoom" onClick={() => setSpan({ from: count - kDayRows, to: count - 1 })}>zoom</button>
      {count > 0 && (
        <div style={{ width: kWidth, height: kHeight, display: 'flex', flexDirection: 'column' }}>
          <TrendGroupChart
            group={0}
            showTitle={false}
            selected={false}
            onSelect={() => undefined}
            pens={pens}
            penIndices={indices}
            hasPens
            series={series}
            from={from}
            to={to}
            stats={stats}
            range="custom"
            animate={false}
            yMin=""
            yMax=""
            onYRange={() => undefined}
            names={pens.map((p) => p.name)}
            onChooseModel={() => undefined}
          />
          <RangeSlider count={count} from={from} to={to} labelOf={(i) => pointLabel('custom', series.timeAt(i))} onChange={(a, b) => setSpan({ from: a, to: b })} />
        </div>
      )}
    </div>
  );
}

// Per plot pixel each pen's smallest and largest value, in time order; done before timing.
function pixelDecimated(from: number, to: number): Record<string, number>[] {
  const out: Record<string, number>[] = [];
  const n = to - from + 1;
  for (let px = 0; px < kPlotWidth; px++) {
    const s = from + Math.floor((px * n) / kPlotWidth);
    const e = from + Math.floor(((px + 1) * n) / kPlotWidth) - 1;
    if (e < s) continue;
    const lo: Record<string, number> = { t: 0 };
    const hi: Record<string, number> = { t: 0 };
    for (let p = 0; p < kPens; p++) {
      let a = s;
      let b = s;
      for (let i = s; i <= e; i++) {
        const v = rows[i]![`P${p}`] as number;
        if (v < (rows[a]![`P${p}`] as number)) a = i;
        if (v > (rows[b]![`P${p}`] as number)) b = i;
      }
      lo[`v${p}`] = rows[Math.min(a, b)]![`P${p}`] as number;
      hi[`v${p}`] = rows[Math.max(a, b)]![`P${p}`] as number;
    }
    lo.t = from + (s - from);
    hi.t = e;
    out.push(lo, hi);
  }
  return out;
}

const kBareMonth = query.get('side') === 'bare' ? pixelDecimated(0, kRows - 1) : [];
const kBareDay = query.get('side') === 'bare' ? pixelDecimated(kRows - kDayRows, kRows - 1) : [];

function BareSide() {
  const [data, setData] = useState<Record<string, number>[] | null>(null);
  return (
    <div>
      <button type="button" id="show" onClick={() => setData(kBareMonth)}>show</button>
      <button type="button" id="zoom" onClick={() => setData(kBareDay)}>zoom</button>
      {data && (
        <div className="tv-trend-plot" data-testid="trend-plot">
          <ComposedChart width={kWidth} height={kHeight - 40} data={data} margin={{ top: 8, right: 16, bottom: 4, left: 4 }}>
            <XAxis dataKey="t" type="number" domain={['dataMin', 'dataMax']} fontSize={11} />
            <YAxis fontSize={11} width={56} domain={['auto', 'auto']} />
            {pens.map((p, i) => (
              <Area key={p.id} type="monotone" dataKey={`v${i}`} stroke={p.color} fill={p.color} fillOpacity={0.1} dot={false} isAnimationActive={false} />
            ))}
          </ComposedChart>
        </div>
      )}
    </div>
  );
}

createRoot(document.getElementById('root')!).render(<I18nProvider>{query.get('side') === 'bare' ? <BareSide /> : <TrendSide />}</I18nProvider>);
