// The trend screen: the chart tab (ranges, pens, groups, slider, side panel, CSV, sample demo)
// and the report tab beside it.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';

import type { HistoryPoint } from '../../api/history';
import { useI18n } from '../../i18n/I18nProvider';
import { localTime } from '../../kit/timeText';
import type { NestedTags } from '../../polling/tagValues';
import { CustomRangeBar } from './CustomRangeBar';
import { DemoBanner } from './DemoBanner';
import { ModelPickerDialog } from './ModelPickerDialog';
import { PenPanel } from './PenPanel';
import { RangeSlider, kSliderMinRows, sliderStart } from './RangeSlider';
import { ReportSlot } from './ReportSlot';
import { demoRows, kDemoPens } from './sampleDemo';
import { TrendEmpty } from './TrendEmpty';
import { TrendGroupChart } from './TrendGroupChart';
import { TrendToolbar } from './TrendToolbar';
import { saveExport } from '../../notifications/saveExport';
import { trendCsv } from './trendCsv';
import { displayName, penGroup, pensFromModels, readModels, tagRange, viewCount, type HistoryModel, type Pen } from './trendPens';
import { csvFileName, pointLabel, type TimeRange } from './trendRanges';
import { spanStats, type PenRange } from './trendSeries';
import { useSeries } from './useSeries';
import { useTrendSettings } from './trendSettings';
import { useTrendQuery } from './useTrendQuery';
import { useTrendSettingsSync } from './useTrendSettingsSync';
import { kMaxRangeSamples } from './historyPaging';
import { fill } from '../../i18n/translate';
import './trend.css';

export interface TrendScreenProps {
  tags: NestedTags;
  historyModels: readonly unknown[];
  isOperationMode: boolean;
  onOpenCollection: () => void;
  // Seams for the bench and tests; the live screen uses the clock and Math.random.
  now?: () => Date;
  random?: () => number;
}

const kNoRows: HistoryPoint[] = [];

export function TrendScreen({ tags, historyModels, isOperationMode, onOpenCollection, now = () => new Date(), random = Math.random }: TrendScreenProps) {
  const { t } = useI18n();
  useTrendSettingsSync();
  const s = useTrendSettings();
  const [demo, setDemo] = useState(false);
  const [picker, setPicker] = useState<number | null>(null);
  const [selectedGroup, setSelectedGroup] = useState(0);
  const [fields, setFields] = useState({ start: '', end: '' });
  const [applied, setApplied] = useState<{ start: string; end: string } | null>(null);
  const [yRanges, setYRanges] = useState<Record<number, { min: string; max: string }>>({});

  const demoOn = demo && !isOperationMode && s.trendPens.length === 0;
  const pens: readonly Pen[] = demoOn ? kDemoPens : s.trendPens;
  const keys = useMemo(() => (demoOn ? [] : s.trendPens.map((p) => p.key)), [demoOn, s.trendPens]);
  const query = useTrendQuery(keys, s.timeRange, s.timeRange === 'custom' ? applied : null, s.subTab === 'chart');
  const [demoData, setDemoData] = useState<HistoryPoint[]>(kNoRows);
  // Fresh waveforms when the demo starts or its range changes, not on every render's clock.
  const clock = useRef({ now, random });
  clock.current = { now, random };
  useEffect(() => {
    if (demoOn) setDemoData(demoRows(s.timeRange, clock.current.now().getTime(), clock.current.random));
  }, [demoOn, s.timeRange]);
  const rows = demoOn ? demoData : query.rows;

  // The tag records change with every poll; the series is rebuilt only when a range does.
  const rangeKey = JSON.stringify(pens.map((p) => tagRange(p, tags)));
  const penKeys = useMemo(() => pens.map((p) => p.key), [pens]);
  const ranges = useMemo(() => JSON.parse(rangeKey) as PenRange[], [rangeKey]);
  const series = useSeries(rows, penKeys, ranges);
  const count = series.count;
  const views = viewCount(s.viewMode);
  const sliderOn = views === 1 && count > kSliderMinRows;
  // A new query subject starts at the last 100 rows; a refresh keeps the span, moved along with
  // the newest row when it ended there.
  const [span, setSpan] = useState(() => sliderStart(count));
  const subject = `${keys.join(',')}|${s.timeRange}|${applied?.start ?? ''}|${applied?.end ?? ''}`;
  const seen = useRef({ subject, count });
  useEffect(() => {
    const before = seen.current;
    seen.current = { subject, count };
    setSpan((old) => {
      if (before.subject !== subject || before.count === 0 || old.to > count - 1) return sliderStart(count);
      if (old.to === before.count - 1) return { from: Math.max(0, old.from + count - before.count), to: count - 1 };
      return old;
    });
  }, [series, count, subject]);
  const from = sliderOn ? Math.min(span.from, count - 1) : 0;
  const to = sliderOn ? Math.min(span.to, count - 1) : count - 1;
  const stats = useMemo(() => spanStats(series, from, to), [series, from, to]);
  const names = pens.map((p) => displayName(p, tags));
  const groupOf = pens.map((p, i) => penGroup(p, i, views));
  const penIndicesByGroup = useMemo(() => {
    const out: number[][] = Array.from({ length: views }, () => []);
    pens.forEach((p, i) => out[penGroup(p, i, views)]!.push(i));
    return out;
  }, [pens, views]);
  const visibleByGroup = useMemo(() => penIndicesByGroup.map((list) => list.filter((i) => pens[i]!.visible)), [penIndicesByGroup, pens]);
  const current = pens.map((p, i) => {
    if (stats[i] && stats[i]!.count > 0) return stats[i]!.current;
    const live = Number(tags[p.tagType]?.[p.key]?.value);
    return Number.isFinite(live) && tags[p.tagType]?.[p.key]?.value !== '' ? live : null;
  });

  const setPens = (next: Pen[]) => s.update({ trendPens: next });
  const addModels = (models: HistoryModel[]) => {
    const added = pensFromModels(models, tags, s.trendPens.length, picker ?? 0, random);
    setPens([...s.trendPens, ...added]);
    setPicker(null);
    setDemo(false);
  };
  const chooseRange = (range: TimeRange) => {
    setFields({ start: '', end: '' });
    setApplied(null);
    s.update({ timeRange: range });
  };
  const onCsv = useCallback(() => {
    const text = trendCsv(t('trend.csvTime'), pens.map((p, i) => ({ key: p.key, name: names[i]!, unit: p.unit })), series.rows);
    void saveExport({ name: csvFileName(now()), data: text, type: 'text/csv;charset=utf-8;', filters: [{ name: 'CSV', extensions: ['csv'] }] }, t).catch(
      (error: unknown) => console.error('[trend] csv export', error),
    );
  }, [pens, names, series, t, now]);

  const models = useMemo(() => readModels(historyModels), [historyModels]);
  const chart = s.subTab === 'chart';
  const shownInPanel = views === 1 ? pens.map((_, i) => i) : (penIndicesByGroup[Math.min(selectedGroup, views - 1)] ?? []);

  return (
    <div className="tv-trend" data-testid="trend-screen">
      <div className="tv-trend-tabs">
        <button type="button" className={chart ? 'active' : ''} data-testid="trend-tab-chart" onClick={() => s.update({ subTab: 'chart' })}>
          {t('trend.tabChart')}
        </button>
        <button type="button" className={!chart ? 'active' : ''} data-testid="trend-tab-table" onClick={() => s.update({ subTab: 'table' })}>
          {t('trend.tabTable')}
        </button>
      </div>
      {!chart ? (
        <ReportSlot historyModels={historyModels} tags={tags} onOpenCollection={onOpenCollection} />
      ) : (
        <>
          <TrendToolbar
            range={s.timeRange}
            onRange={chooseRange}
            live={s.timeRange === '1h' && keys.length > 0}
            onRefresh={() => void query.refresh()}
            rowCount={pens.length > 0 ? count : null}
            lastQuery={query.lastQueryAt ? localTime(query.lastQueryAt) : null}
            canCsv={count > 0}
            onCsv={onCsv}
            viewMode={s.viewMode}
            onViewMode={(viewMode) => {
              s.update({ viewMode });
              setSelectedGroup(0);
            }}
            panelOpen={s.isPanelOpen}
            onPanel={() => s.update({ isPanelOpen: !s.isPanelOpen })}
          />
          {s.timeRange === 'custom' && (
            <CustomRangeBar start={fields.start} end={fields.end} onFields={(start, end) => setFields({ start, end })} onQuery={(start, end) => setApplied({ start, end })} now={now} />
          )}
          {query.cut && !demoOn && (
            <div className="tv-trend-cut" data-testid="trend-cut">
              {fill(t('trend.rangeCut'), { count: kMaxRangeSamples.toLocaleString(), time: count > 0 ? series.timeText(count - 1) : '' })}
            </div>
          )}
          {demoOn && <DemoBanner onAdd={() => setPicker(0)} onExit={() => setDemo(false)} />}
          <div className="tv-trend-body">
            {pens.length === 0 ? (
              <TrendEmpty onAdd={() => setPicker(0)} onDemo={isOperationMode ? undefined : () => setDemo(true)} />
            ) : (
              <div className={`tv-trend-charts view-${views}`}>
                {penIndicesByGroup.map((all, g) => (
                  <div key={g} className="tv-trend-cell">
                    <TrendGroupChart
                      group={g}
                      showTitle={views > 1}
                      selected={views > 1 && g === selectedGroup}
                      onSelect={() => setSelectedGroup(g)}
                      pens={pens}
                      penIndices={visibleByGroup[g]!}
                      hasPens={all.length > 0}
                      series={series}
                      from={from}
                      to={to}
                      stats={stats}
                      range={s.timeRange}
                      animate={!demoOn}
                      yMin={yRanges[g]?.min ?? ''}
                      yMax={yRanges[g]?.max ?? ''}
                      onYRange={(min, max) => setYRanges((y) => ({ ...y, [g]: { min, max } }))}
                      names={names}
                      onChooseModel={() => setPicker(g)}
                      onQuery={g === 0 ? () => void query.refresh() : undefined}
                    />
                    {sliderOn && (
                      <RangeSlider count={count} from={from} to={to} labelOf={(i) => pointLabel(s.timeRange, series.timeAt(i))} onChange={(a, b) => setSpan({ from: a, to: b })} />
                    )}
                  </div>
                ))}
              </div>
            )}
            {s.isPanelOpen && (
              <PenPanel
                pens={pens}
                shown={shownInPanel}
                names={names}
                stats={stats}
                current={current}
                hasRows={count > 0}
                views={views}
                selectedGroup={selectedGroup}
                onSelectGroup={setSelectedGroup}
                onAdd={() => setPicker(views > 1 ? selectedGroup : 0)}
                onToggle={(i) => !demoOn && setPens(s.trendPens.map((p, j) => (j === i ? { ...p, visible: !p.visible } : p)))}
                onMove={(i, g) => !demoOn && setPens(s.trendPens.map((p, j) => (j === i ? { ...p, groupId: g } : p)))}
                onRemove={(i) => !demoOn && setPens(s.trendPens.filter((_, j) => j !== i))}
                groupOf={groupOf}
              />
            )}
          </div>
        </>
      )}
      {picker !== null && <ModelPickerDialog models={models} onAdd={addModels} onClose={() => setPicker(null)} />}
    </div>
  );
}
