// The report tab of the trend screen: one or two panes of recorded values over a shared period,
// thinned, searched and sorted alike, with the exports of the left pane's shown rows.
import { useMemo, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { showMessage } from '../../notifications/messages';
import { ReportModelDialog } from './ReportModelDialog';
import { ReportPane } from './ReportPane';
import { ReportSummary } from './ReportSummary';
import { ReportToolbar } from './ReportToolbar';
import { saveExport, withExportProgress, type ExportFile } from '../../notifications/saveExport';
import { exportCsv, exportPdf, exportXlsx, type ExportKind, type ReportExport } from './reportExports';
import type { HistoryPage } from './reportFetch';
import {
  chosenModels,
  columnSummaries,
  displayRows,
  exportBaseName,
  isoLocalTimestamp,
  koreanTimestamp,
  modelName,
  offeredPeriods,
  presetFields,
  reportColumns,
  thinningStep,
  type OutputPeriodId,
  type PeriodPreset,
  type ReportModel,
  type SortDirection,
  type TagGroups,
} from './reportRules';
import type { ReportSettings, ReportSettingsView } from '../../settings/reportSettings';
import { useReportPane } from './useReportPane';
import './report.css';

export interface ReportPanelProps {
  historyModels: readonly unknown[];
  // The polled tags grouped by type, then by id (titles and units of the columns).
  tags: TagGroups;
  // The saved view and selections (the trend screen's settings hold them); a view other than
  // "2" shows the left pane alone.
  settings: ReportSettingsView;
  onSettings: (change: Partial<ReportSettings>) => void;
  onManageModels?: () => void;
  now?: () => Date;
  historyPage?: HistoryPage;
}

const asModels = (list: readonly unknown[]) => list.filter((m): m is ReportModel => !!m && typeof m === 'object' && !Array.isArray(m));

export function ReportPanel({ historyModels, tags, settings, onSettings, onManageModels, now = () => new Date(), historyPage }: ReportPanelProps) {
  const { t, lang } = useI18n();
  const models = useMemo(() => asModels(historyModels), [historyModels]);
  const view = settings.tableViewMode === '2' ? '2' : '1';
  const leftIds = settings.tableSelectedModelIds;
  const rightIds = settings.tableSelectedModelIds2;
  const [fields, setFields] = useState(() => presetFields(null, now()));
  const [preset, setPreset] = useState<PeriodPreset | null>(null);
  const [chosenPeriod, setPeriod] = useState<OutputPeriodId>('all');
  const [search, setSearch] = useState('');
  const [direction, setDirection] = useState<SortDirection>('desc');
  const [picking, setPicking] = useState<0 | 1 | null>(null);
  const [exporting, setExporting] = useState<ExportKind | null>(null);
  const texts = { failed: t('report.loadFailed'), error: t('report.loadError') };
  // The rows' time texts follow the UI language (a query made before a switch keeps its own).
  const format = lang === 'en' ? isoLocalTimestamp : koreanTimestamp;
  const panes = [useReportPane(texts, historyPage, format), useReportPane(texts, historyPage, format)] as const;
  const selections = [leftIds, rightIds] as const;

  const chosen = [chosenModels(models, leftIds), chosenModels(models, rightIds)] as const;
  const columns = [reportColumns(chosen[0], tags), reportColumns(chosen[1], tags)] as const;
  const periods = offeredPeriods(chosen[0][0]);
  // A period the first model no longer allows falls back to all rows.
  const period = periods.includes(chosenPeriod) ? chosenPeriod : 'all';

  // Sorting a long period is the costly step: only a change of rows or filter redoes it.
  const leftStep = thinningStep(period, chosen[0][0]);
  const rightStep = thinningStep(period, chosen[1][0]);
  const leftRows = panes[0].loaded?.rows;
  const rightRows = panes[1].loaded?.rows;
  const shownLeft = useMemo(() => (leftRows ? displayRows(leftRows, { stepMs: leftStep, search, direction }) : []), [leftRows, leftStep, search, direction]);
  const shownRight = useMemo(() => (rightRows ? displayRows(rightRows, { stepMs: rightStep, search, direction }) : []), [rightRows, rightStep, search, direction]);
  const shown = [shownLeft, shownRight] as const;
  const left = panes[0].loaded;
  const summary = useMemo(() => (left ? columnSummaries(left.columns, shownLeft) : []), [left, shownLeft]);
  const leftExport = (): ReportExport | null =>
    left && shown[0].length > 0
      ? { baseName: exportBaseName(left.modelNames, left.start, left.end), modelNames: left.modelNames, start: left.start, end: left.end, columns: left.columns, rows: shown[0] }
      : null;
  const run = (kind: ExportKind, build: (e: ReportExport) => ExportFile | Promise<ExportFile>) => {
    const e = leftExport();
    if (!e || exporting) return;
    setExporting(kind);
    void withExportProgress(t, async () => saveExport({ ...(await build(e)), title: t(`report.${kind}`) }, t))
      .catch(() => showMessage(t('report.exportFailed')))
      .finally(() => setExporting(null));
  };

  const pick = (side: 0 | 1, ids: string[]) => {
    onSettings(side === 0 ? { tableSelectedModelIds: ids } : { tableSelectedModelIds2: ids });
    panes[side].clear();
    setPicking(null);
  };

  return (
    <div className="tv-report" data-testid="report-panel">
      <ReportToolbar
        start={fields.start}
        end={fields.end}
        preset={preset}
        onStart={(start) => {
          setFields((f) => ({ ...f, start }));
          setPreset(null);
        }}
        onEnd={(end) => {
          setFields((f) => ({ ...f, end }));
          setPreset(null);
        }}
        onPreset={(p) => {
          setFields(presetFields(p, now()));
          setPreset(p);
        }}
        periods={periods}
        period={period}
        onPeriod={setPeriod}
        search={search}
        onSearch={setSearch}
        view={view}
        onView={(tableViewMode) => onSettings({ tableViewMode })}
        canExport={(left?.rows.length ?? 0) > 0}
        exporting={exporting}
        onCsv={() => run('csv', exportCsv)}
        onXlsx={() => run('xlsx', exportXlsx)}
        onPdf={() => run('pdf', exportPdf)}
        onManageModels={onManageModels}
      />
      <div className={`tv-report-panes view-${view}`}>
        {([0, 1] as const)
          .filter((side) => side === 0 || view === '2')
          .map((side) => {
            const pane = panes[side];
            return (
              <div className="tv-report-column" key={side}>
                <ReportPane
                  side={side}
                  modelNames={chosen[side].map(modelName)}
                  columns={pane.loaded?.columns ?? columns[side]}
                  loaded={(pane.loaded?.rows.length ?? 0) > 0}
                  nothingFound={pane.loaded !== null && pane.loaded.rows.length === 0}
                  allCount={pane.loaded?.rows.length ?? 0}
                  rows={shown[side]}
                  loading={pane.loading}
                  cut={pane.loaded?.cut ?? false}
                  direction={direction}
                  onFlip={() => setDirection((d) => (d === 'desc' ? 'asc' : 'desc'))}
                  onPick={() => setPicking(side)}
                  onQuery={() => void pane.query(columns[side], chosen[side].map(modelName), fields.start, fields.end)}
                />
                {side === 0 && left && left.rows.length > 0 && (
                  <ReportSummary modelNames={left.modelNames} start={left.start} end={left.end} columns={summary} />
                )}
              </div>
            );
          })}
      </div>
      {picking !== null && (
        <ReportModelDialog models={models} selected={selections[picking]} onConfirm={(ids) => pick(picking, ids)} onClose={() => setPicking(null)} />
      )}
    </div>
  );
}
