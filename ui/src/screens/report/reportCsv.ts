// The report's CSV text: a byte-order mark, then lines ending with a line feed; a field holding a
// comma, a quote or a line break is quoted, its quotes doubled; a text a spreadsheet would take
// for a formula is written safe.
import { csvDocument, csvRow } from '../../kit/csv';

export function csvText(header: readonly string[], body: readonly (readonly string[])[]): string {
  return csvDocument([header, ...body].map(csvRow), true);
}
