// The chart's CSV: every fetched row with its stored time text and each pen's value as
// recorded (outliers included), texts quoted when they hold a comma, quote or line break.
import type { HistoryPoint } from '../../api/history';
import { csvDocument, csvField, csvRow } from '../../kit/csv';

export interface CsvPen {
  key: string;
  name: string;
  unit: string;
}

export function trendCsv(timeTitle: string, pens: readonly CsvPen[], rows: readonly HistoryPoint[]): string {
  const header = csvRow([timeTitle, ...pens.map((p) => (p.unit ? `${p.name} (${p.unit})` : p.name))]);
  const lines = [header];
  for (const row of rows) {
    const cells = [csvField(String(row.time ?? ''))];
    for (const pen of pens) {
      const v = row[pen.key];
      cells.push(v === undefined || v === null ? '' : csvField(String(v)));
    }
    lines.push(cells.join(','));
  }
  return csvDocument(lines, false);
}
