// The three exports of the left pane's shown rows, built as files for the caller to save; the
// libraries and the Korean face load only when asked for.
import regularWoff from '@fontsource/noto-sans-kr/files/noto-sans-kr-korean-400-normal.woff?url';
import boldWoff from '@fontsource/noto-sans-kr/files/noto-sans-kr-korean-700-normal.woff?url';

import type { ExportFile } from '../../notifications/saveExport';
import { csvText } from './reportCsv';
import { exportBody, exportHeader, kPdfRange, kPdfTitle, pdfText, type ReportColumn, type ReportRow } from './reportRules';
import { streamInflate, toBase64, woffToTtf } from './woffFont';

export interface ReportExport {
  baseName: string;
  modelNames: string[];
  start: string;
  end: string;
  columns: ReportColumn[];
  rows: ReportRow[];
}

export const kPdfFont = 'NotoSansKR';

export type ExportKind = 'csv' | 'xlsx' | 'pdf';

export function exportCsv(e: ReportExport): ExportFile {
  const text = csvText(exportHeader(e.columns), exportBody(e.rows));
  return { name: `${e.baseName}.csv`, data: text, type: 'text/csv;charset=utf-8', filters: [{ name: 'CSV', extensions: ['csv'] }] };
}

export const kXlsxTimeFormat = 'yyyy-mm-dd hh:mm:ss';
const kSerialEpoch = Date.UTC(1899, 11, 30);

// A spreadsheet date serial of the local wall-clock time of `ms` (days since 1899-12-30).
export function sheetSerial(ms: number): number {
  const d = new Date(ms);
  const wall = Date.UTC(d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds());
  return (wall - kSerialEpoch) / 86_400_000;
}

export async function exportXlsx(e: ReportExport): Promise<ExportFile> {
  const XLSX = await import('@e965/xlsx');
  // Times are date cells at local time; numbers stay numbers, shown with the table's two decimals.
  const body = e.rows.map((r) => [Number.isFinite(r.ms) ? sheetSerial(r.ms) : r.timestamp, ...r.cells.map((c) => (c.value !== null ? c.value : c.text))]);
  const sheet = XLSX.utils.aoa_to_sheet([exportHeader(e.columns), ...body]);
  for (const [address, cell] of Object.entries(sheet)) {
    if (address.startsWith('!') || (cell as { t?: string }).t !== 'n') continue;
    (cell as { z?: string }).z = /^A\d+$/.test(address) ? kXlsxTimeFormat : '0.00';
  }
  sheet['!cols'] = [{ wch: 20 }];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, 'Report');
  const bytes = new Uint8Array(XLSX.write(book, { bookType: 'xlsx', type: 'array' }) as ArrayBuffer);
  return { name: `${e.baseName}.xlsx`, data: bytes, type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' };
}

async function fontBase64(url: string): Promise<string> {
  const reply = await fetch(url);
  if (!reply.ok) throw new Error(`font not read (${reply.status})`);
  return toBase64(await woffToTtf(new Uint8Array(await reply.arrayBuffer()), streamInflate));
}

let fonts: Promise<[string, string]> | null = null;
const loadFonts = () => (fonts ??= Promise.all([fontBase64(regularWoff), fontBase64(boldWoff)]).catch((error) => {
  fonts = null;
  throw error;
}));

export async function exportPdf(e: ReportExport): Promise<ExportFile> {
  const [{ jsPDF }, { default: autoTable }, [regular, bold]] = await Promise.all([import('jspdf'), import('jspdf-autotable'), loadFonts()]);
  const doc = new jsPDF();
  doc.addFileToVFS('NotoSansKR-Regular.ttf', regular);
  doc.addFont('NotoSansKR-Regular.ttf', kPdfFont, 'normal');
  doc.addFileToVFS('NotoSansKR-Bold.ttf', bold);
  doc.addFont('NotoSansKR-Bold.ttf', kPdfFont, 'bold');
  doc.setFont(kPdfFont, 'normal');
  doc.setFontSize(18);
  doc.setTextColor(15, 23, 42);
  doc.text(pdfText(`${kPdfTitle}${e.modelNames.join(', ')}`), 14, 20);
  doc.setFontSize(11);
  doc.setTextColor(100, 116, 139);
  doc.text(pdfText(`${kPdfRange}${e.start} ~ ${e.end}`), 14, 28);
  autoTable(doc, {
    startY: 35,
    head: [exportHeader(e.columns).map(pdfText)],
    body: exportBody(e.rows).map((line) => line.map(pdfText)),
    theme: 'grid',
    styles: { font: kPdfFont, fontSize: 8, textColor: [51, 65, 85], cellPadding: 3 },
    headStyles: { font: kPdfFont, fillColor: [14, 165, 233], textColor: [255, 255, 255], fontStyle: 'bold', fontSize: 10 },
    alternateRowStyles: { fillColor: [248, 250, 252] },
  });
  return { name: `${e.baseName}.pdf`, data: new Uint8Array(doc.output('arraybuffer')), type: 'application/pdf' };
}
