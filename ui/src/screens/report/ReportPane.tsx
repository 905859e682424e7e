// One pane of the report ("왼쪽" or "오른쪽"): its models, its query button, its rows or the empty
// state that says what to do next.
import { useI18n } from '../../i18n/I18nProvider';
import { ReportTable } from './ReportTable';
import type { ReportColumn, ReportRow, SortDirection } from './reportRules';

export interface ReportPaneProps {
  side: 0 | 1;
  modelNames: readonly string[];
  columns: readonly ReportColumn[];
  loaded: boolean;
  // A query answered with no rows for the period.
  nothingFound: boolean;
  allCount: number;
  rows: readonly ReportRow[];
  loading: boolean;
  cut: boolean;
  direction: SortDirection;
  onFlip: () => void;
  onPick: () => void;
  onQuery: () => void;
}

export function ReportPane(p: ReportPaneProps) {
  const { t } = useI18n();
  const hasModels = p.modelNames.length > 0;
  return (
    <section className="tv-report-pane" data-testid={p.side === 0 ? 'report-pane-left' : 'report-pane-right'}>
      <header className="tv-report-pane-head">
        <b>{t(p.side === 0 ? 'report.left' : 'report.right')}</b>
        <span className="tv-report-pane-models">{hasModels ? p.modelNames.join(', ') : t('report.noModelHeader')}</span>
        {p.loaded && (
          <span className="tv-report-counter" data-testid="report-counter">
            {t('report.counter').replace('{shown}', String(p.rows.length)).replace('{all}', String(p.allCount))}
          </span>
        )}
        <button type="button" className="tv-btn" onClick={p.onPick}>
          {t('report.selectModel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" disabled={!hasModels || p.loading} onClick={p.onQuery}>
          {p.loading ? t('report.querying') : t('report.query')}
        </button>
      </header>
      {p.cut && <div className="tv-report-cut">{t('report.rangeCut')}</div>}
      {!hasModels ? (
        <div className="tv-report-empty">
          <p>{t('report.emptyTitle')}</p>
          <p>
            {t('report.emptyBefore')}
            <b>{t('report.selectModel')}</b>
            {t('report.emptyAfter')}
          </p>
        </div>
      ) : p.nothingFound && !p.loading ? (
        <div className="tv-report-empty" data-testid="report-no-rows">
          <p>{t('report.emptyTitle')}</p>
          <p>{t('report.noRows')}</p>
        </div>
      ) : !p.loaded ? (
        <div className="tv-report-empty">
          <p>
            {t('report.chosenModels')}
            {p.modelNames.join(', ')}
          </p>
          <p>
            {t('report.queryBefore')}
            <b>{t('report.queryButton')}</b>
            {t('report.queryAfter')}
          </p>
        </div>
      ) : (
        <ReportTable columns={p.columns} rows={p.rows} direction={p.direction} onFlip={p.onFlip} />
      )}
    </section>
  );
}
