// The bar under the left pane: its models, the period and each numeric column's MIN, AVG, MAX.
import { useI18n } from '../../i18n/I18nProvider';
import type { ColumnSummary } from './reportRules';

export interface ReportSummaryProps {
  modelNames: readonly string[];
  start: string;
  end: string;
  columns: readonly ColumnSummary[];
}

export function ReportSummary({ modelNames, start, end, columns }: ReportSummaryProps) {
  const { t } = useI18n();
  return (
    <div className="tv-report-summary" data-testid="report-summary">
      <span>
        {t('report.summaryModels')}
        {modelNames.join(', ')}
      </span>
      <span>
        {start.replace('T', ' ')} ~ {end.replace('T', ' ')}
      </span>
      {columns.map((c) => (
        <span key={c.title} className="tv-report-stat">
          <b>{c.title}</b> MIN {c.min} · AVG {c.avg} · MAX {c.max}
        </span>
      ))}
    </div>
  );
}
