// The exposure list as a workbook: read the first sheet as records by header, write one sheet
// with the column widths.
import { read, utils, write } from '@e965/xlsx';

import { saveBinaryFile } from '../../api/fileDialogs';
import { isDesktop } from '../../platform/desktop';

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

// A file through the desktop's save dialog, or handed to the browser as a download.
export function downloadBytes(fileName: string, bytes: Uint8Array | string, type: string): void {
  if (isDesktop) {
    void saveBinaryFile({ defaultPath: fileName }, typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes).catch(() => undefined);
    return;
  }
  const blob = new Blob([bytes as BlobPart], { type });
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = fileName;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
