// A log window table: its heading row, its rows, or the loading or empty text.
import type { ReactNode } from 'react';

export interface LogTableProps {
  columns: readonly string[];
  rows: ReadonlyArray<{ key: string | number; cells: readonly ReactNode[] }>;
  loading: boolean;
  loadingText: string;
  emptyText: string;
  testId: string;
}

export function LogTable({ columns, rows, loading, loadingText, emptyText, testId }: LogTableProps) {
  return (
    <div className="tv-logs-table-wrap" data-testid={testId}>
      <table className="tv-logs-table">
        <thead>
          <tr>
            {columns.map((c, i) => (
              <th key={i}>{c}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.key} data-testid={`${testId}-row`}>
              {row.cells.map((cell, i) => (
                <td key={i}>{cell}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      {rows.length === 0 && <div className="tv-logs-empty">{loading ? loadingText : emptyText}</div>}
    </div>
  );
}
