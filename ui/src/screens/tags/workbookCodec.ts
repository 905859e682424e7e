// The workbook reader and writer behind the tag sheets: the first sheet of an xlsx or xls file
// as rows of cells, and an xlsx file of one sheet. Holes in the sheet read as empty texts, so an
// exported empty cell comes back empty rather than taking a field's default.
import { read, utils, write } from '@e965/xlsx';

import type { Cells, SheetCodec } from './rules/tagSheet';

export const workbookCodec: SheetCodec = {
  extension: 'xlsx',
  read(bytes) {
    const book = read(bytes, { type: 'array' });
    const first = book.SheetNames[0];
    const sheet = first === undefined ? undefined : book.Sheets[first];
    if (!sheet) return [];
    return utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: '', blankrows: false });
  },
  write(sheetName, cells: Cells) {
    const book = utils.book_new();
    utils.book_append_sheet(book, utils.aoa_to_sheet(cells.map((line) => [...line])), sheetName);
    return new Uint8Array(write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer);
  },
};
