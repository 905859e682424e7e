// A pane's shown rows: the time column flips the sort; 0 is drawn plain, other values as a badge,
// a missing value as a dash.
import { useI18n } from '../../i18n/I18nProvider';
import { cellLook, type ReportColumn, type ReportRow, type SortDirection } from './reportRules';

export interface ReportTableProps {
  columns: readonly ReportColumn[];
  rows: readonly ReportRow[];
  direction: SortDirection;
  onFlip: () => void;
}

export function ReportTable({ columns, rows, direction, onFlip }: ReportTableProps) {
  const { t } = useI18n();
  return (
    <div className="tv-report-scroll">
      <table className="tv-report-table">
        <thead>
          <tr>
            <th className="tv-report-time-head" onClick={onFlip} data-testid="report-time-head">
              {t('report.timeColumn')} {direction === 'desc' ? '▼' : '▲'}
            </th>
            {columns.map((c) => (
              <th key={c.id}>{c.title}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row, r) => (
            <tr key={r}>
              <td className="tv-report-time">{row.timestamp}</td>
              {row.cells.map((cell, i) => {
                const look = cellLook(cell);
                return (
                  <td key={i} data-look={look}>
                    {look === 'missing' ? '—' : look === 'badge' ? <span className="tv-report-badge">{cell.text}</span> : cell.text}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
