// The list view the history dialog and the pop-out share: counters, search, severity chips,
// sortable columns and the acknowledge button of a row.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import type { AlarmEvent } from './rules/activeAlarms';
import { severityColour } from './rules/alarmRule';
import { counters, kStartSort, nextSort, rowTint, severityText, visibleRows, type SeverityChip, type SortKey } from './rules/historyView';

export interface AlarmEventTableProps {
  rows: readonly AlarmEvent[];
  emptyKey: string;
  withClearedTime?: boolean;
  onAck: (id: string) => void;
  onRowDoubleClick?: (row: AlarmEvent) => void;
  // The shown and total counts, for a footer outside the table.
  footer?: (shown: number, all: number) => React.ReactNode;
}

const kChips: readonly SeverityChip[] = ['all', '위험', '경고'];

export function AlarmEventTable(p: AlarmEventTableProps) {
  const { t } = useI18n();
  const [search, setSearch] = useState('');
  const [chip, setChip] = useState<SeverityChip>('all');
  const [sort, setSort] = useState(kStartSort);
  const c = counters(p.rows);
  const shown = visibleRows(p.rows, search, chip, sort);
  const columns: Array<[SortKey, string]> = [
    ['timestamp', 'alarms.history.col.time'],
    ...(p.withClearedTime ? ([['clearedTime', 'alarms.history.col.cleared']] as Array<[SortKey, string]>) : []),
    ['severity', 'alarms.history.col.severity'],
    ['alarmName', 'alarms.history.col.name'],
    ['tagName', 'alarms.history.col.tag'],
    ['message', 'alarms.history.col.message'],
    ['acknowledged', 'alarms.history.col.ack'],
  ];
  return (
    <div className="tv-alarm-history">
      <div className="tv-alarm-counters" data-testid="alarm-counters">
        <span className="tv-alarm-counter">
          {t('alarms.history.all')} {c.all}
        </span>
        <span className="tv-alarm-counter" style={{ color: severityColour('위험') }}>
          {t('alarms.severity.danger')} {c.danger}
        </span>
        <span className="tv-alarm-counter" style={{ color: severityColour('경고') }}>
          {t('alarms.severity.warning')} {c.warning}
        </span>
        <span className="tv-alarm-counter unacked" data-testid="alarm-unacked-count">
          {t('alarms.history.unacked')} {c.unacked}
        </span>
      </div>
      <div className="tv-alarm-filters">
        <input data-testid="alarm-search" placeholder={t('alarms.history.search')} value={search} onChange={(e) => setSearch(e.target.value)} />
        {kChips.map((k) => (
          <button key={k} type="button" className={`tv-alarm-chip${chip === k ? ' on' : ''}`} onClick={() => setChip(k)}>
            {t(k === 'all' ? 'alarms.history.all' : k === '위험' ? 'alarms.severity.danger' : 'alarms.severity.warning')}
          </button>
        ))}
      </div>
      <div className="tv-alarm-table-wrap">
        <table className="tv-alarm-table" data-testid="alarm-table">
          <thead>
            <tr>
              {columns.map(([key, label]) => (
                <th key={key} onClick={() => setSort((s) => nextSort(s, key))}>
                  {t(label)}
                  {sort.key === key ? (sort.descending ? ' ▼' : ' ▲') : ''}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {shown.length === 0 && (
              <tr>
                <td colSpan={columns.length} className="tv-empty">
                  {t(p.emptyKey)}
                </td>
              </tr>
            )}
            {shown.map((r) => (
              <tr
                key={r.id}
                data-testid="alarm-row"
                data-acked={r.acknowledged ? 'true' : 'false'}
                style={rowTint(r) ? { background: `${severityColour(r.severity)}22` } : undefined}
                onDoubleClick={() => p.onRowDoubleClick?.(r)}
              >
                <td data-testid="alarm-row-time">{r.timestamp}</td>
                {p.withClearedTime && <td data-testid="alarm-row-cleared">{r.clearedTime || '-'}</td>}
                <td style={{ color: severityColour(r.severity), fontWeight: 600 }}>{severityText(r.severity, t)}</td>
                <td>{r.alarmName}</td>
                <td>{r.tagName}</td>
                <td>{r.message}</td>
                <td>
                  {r.acknowledged ? (
                    '✓'
                  ) : (
                    <button type="button" className="tv-alarm-ack" data-testid="alarm-row-ack" onClick={() => p.onAck(r.originalAlarmId || r.id)}>
                      {t('alarms.history.unacked')}
                    </button>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {p.footer?.(shown.length, p.rows.length)}
    </div>
  );
}
