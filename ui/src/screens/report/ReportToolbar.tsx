// The controls both panes share: the period with its presets, the output period, the search, the
// view, the exports of the left pane and the way to the history models.
import { useI18n } from '../../i18n/I18nProvider';
import type { ExportKind } from './reportExports';
import { kOutputPeriods, kPeriodPresets, type OutputPeriodId, type PeriodPreset } from './reportRules';
import type { ReportViewMode } from '../../settings/reportSettings';

export interface ReportToolbarProps {
  start: string;
  end: string;
  preset: PeriodPreset | null;
  onStart: (v: string) => void;
  onEnd: (v: string) => void;
  onPreset: (p: PeriodPreset) => void;
  periods: readonly OutputPeriodId[];
  period: OutputPeriodId;
  onPeriod: (p: OutputPeriodId) => void;
  search: string;
  onSearch: (v: string) => void;
  view: ReportViewMode;
  onView: (v: ReportViewMode) => void;
  canExport: boolean;
  // The export being made: its button says so, and the others wait.
  exporting: ExportKind | null;
  onCsv: () => void;
  onXlsx: () => void;
  onPdf: () => void;
  onManageModels?: () => void;
}

export function ReportToolbar(p: ReportToolbarProps) {
  const { t } = useI18n();
  return (
    <div className="tv-report-toolbar">
      <input type="datetime-local" className="tv-input" aria-label="start" value={p.start} onChange={(e) => p.onStart(e.target.value)} />
      <span>~</span>
      <input type="datetime-local" className="tv-input" aria-label="end" value={p.end} onChange={(e) => p.onEnd(e.target.value)} />
      {kPeriodPresets.map((preset) => (
        <button type="button" key={preset.id} className={`tv-btn${p.preset === preset.id ? ' active' : ''}`} onClick={() => p.onPreset(preset.id)}>
          {t(preset.labelKey)}
        </button>
      ))}
      <label className="tv-report-period">
        {t('report.outputPeriod')}
        <select className="tv-input" value={p.period} onChange={(e) => p.onPeriod(e.target.value as OutputPeriodId)} data-testid="report-period">
          {kOutputPeriods
            .filter((o) => p.periods.includes(o.id))
            .map((o) => (
              <option key={o.id} value={o.id}>
                {t(o.labelKey)}
              </option>
            ))}
        </select>
      </label>
      <input className="tv-input tv-report-search" placeholder={t('report.search')} value={p.search} onChange={(e) => p.onSearch(e.target.value)} />
      <span className="tv-report-views">
        {(['1', '2'] as const).map((v) => (
          <button type="button" key={v} className={`tv-btn${p.view === v ? ' active' : ''}`} data-view={v} onClick={() => p.onView(v)}>
            {t(v === '1' ? 'report.view1' : 'report.view2')}
          </button>
        ))}
      </span>
      {p.canExport && (
        <span className="tv-report-exports">
          {(
            [
              ['csv', 'CSV', p.onCsv],
              ['xlsx', 'XLSX', p.onXlsx],
              ['pdf', 'PDF', p.onPdf],
            ] as const
          ).map(([kind, label, onClick]) => (
            <button
              type="button"
              key={kind}
              className="tv-btn"
              title={t(`report.${kind}`)}
              data-testid={`report-export-${kind}`}
              aria-busy={p.exporting === kind}
              disabled={p.exporting !== null}
              onClick={onClick}
            >
              {p.exporting === kind ? t('report.exporting').replace('{kind}', label) : label}
            </button>
          ))}
        </span>
      )}
      {p.onManageModels && (
        <button type="button" className="tv-btn" onClick={p.onManageModels}>
          {t('report.manageModels')}
        </button>
      )}
    </div>
  );
}
