// The exposure list as a workbook: read the first sheet as records by header, write one sheet
// with the column widths.
import { read, utils, write } from '@e965/xlsx';


import { kSheetName, kSheetWidths } from './rules/exposure';

export function readExposureSheet(bytes: Uint8Array): Array<Record<string, unknown>> {
  const book = read(bytes, { type: 'array' });
  const first = book.SheetNames[0];
  const sheet = first === undefined ? undefined : book.Sheets[first];
  if (!sheet) throw new Error('no sheet');
  return utils.sheet_to_json<Record<string, unknown>>(sheet, { defval: '' });
}

export function writeExposureSheet(cells: string[][]): Uint8Array {
  const book = utils.book_new();
  const sheet = utils.aoa_to_sheet(cells);
  sheet['!cols'] = kSheetWidths.map((wch) => ({ wch }));
  utils.book_append_sheet(book, sheet, kSheetName);
  return new Uint8Array(write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer);
}
