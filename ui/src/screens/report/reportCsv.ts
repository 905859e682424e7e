// The report's CSV text: a byte-order mark, then lines ending with a line feed; a field holding a
// comma, a quote or a line break is quoted, its quotes doubled; a text a spreadsheet would take
// for a formula is written safe.
import { csvField } from '../../kit/csv';

export function csvText(header: readonly string[], body: readonly (readonly string[])[]): string {
  const lines = [header, ...body].map((fields) => `${fields.map(csvField).join(',')}\n`);
  return `\uFEFF${lines.join('')}`;
}
