// A pane's shown rows, windowed (a long period holds hundreds of thousands of rows): the time
// head flips the sort; 0 is drawn plain, other values as a badge, a missing value as a dash.
import { useI18n } from '../../i18n/I18nProvider';
import { VirtualRows } from '../../kit/VirtualRows';
import { cellLook, type ReportColumn, type ReportRow, type SortDirection } from './reportRules';

export interface ReportTableProps {
  columns: readonly ReportColumn[];
  rows: readonly ReportRow[];
  direction: SortDirection;
  onFlip: () => void;
}

const kRowHeight = 26;

export function ReportTable({ columns, rows, direction, onFlip }: ReportTableProps) {
  const { t } = useI18n();
  const grid = { gridTemplateColumns: `190px repeat(${columns.length}, minmax(110px, 1fr))` };
  return (
    <div className="tv-report-scroll">
      <div className="tv-report-grid">
        <div className="tv-report-head" style={grid} role="row">
          <div className="tv-report-time-head" role="columnheader" onClick={onFlip} data-testid="report-time-head">
            {t('report.timeColumn')} {direction === 'desc' ? '▼' : '▲'}
          </div>
          {columns.map((c) => (
            <div key={c.id} role="columnheader">
              {c.title}
            </div>
          ))}
        </div>
        <VirtualRows
          count={rows.length}
          rowHeight={kRowHeight}
          testId="report-rows"
          renderRow={(r) => {
            const row = rows[r]!;
            return (
              <div className="tv-report-row" style={grid} role="row">
                <div className="tv-report-time" role="cell">
                  {row.timestamp}
                </div>
                {row.cells.map((cell, i) => {
                  const look = cellLook(cell);
                  return (
                    <div key={i} role="cell" data-look={look}>
                      {look === 'missing' ? '—' : look === 'badge' ? <span className="tv-report-badge">{cell.text}</span> : cell.text}
                    </div>
                  );
                })}
              </div>
            );
          }}
        />
      </div>
    </div>
  );
}
