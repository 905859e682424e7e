// The three exports of the left pane's shown rows. Downloads go through Blob URLs (data URLs
// fail past 2 MB in Chromium); the libraries and the Korean face load only when asked for.
import regularWoff from '@fontsource/noto-sans-kr/files/noto-sans-kr-korean-400-normal.woff?url';
import boldWoff from '@fontsource/noto-sans-kr/files/noto-sans-kr-korean-700-normal.woff?url';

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

export function downloadBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has taken the URL by the next turn; keeping it a while costs nothing.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

export function exportCsv(e: ReportExport): void {
  if (e.rows.length === 0) return;
  const text = csvText(exportHeader(e.columns), exportBody(e.rows));
  downloadBlob(new Blob([text], { type: 'text/csv;charset=utf-8' }), `${e.baseName}.csv`);
}

export async function exportXlsx(e: ReportExport): Promise<void> {
  if (e.rows.length === 0) return;
  const XLSX = await import('@e965/xlsx');
  // Numbers stay numbers, shown with the table's two decimals.
  const body = e.rows.map((r) => [r.timestamp, ...r.cells.map((c) => (c.value !== null ? c.value : c.text))]);
  const sheet = XLSX.utils.aoa_to_sheet([exportHeader(e.columns), ...body]);
  for (const [address, cell] of Object.entries(sheet)) {
    if (!address.startsWith('!') && (cell as { t?: string }).t === 'n') (cell as { z?: string }).z = '0.00';
  }
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, 'Report');
  const bytes = XLSX.write(book, { bookType: 'xlsx', type: 'array' }) as ArrayBuffer;
  downloadBlob(new Blob([bytes], { type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }), `${e.baseName}.xlsx`);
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

export async function exportPdf(e: ReportExport): Promise<void> {
  if (e.rows.length === 0) return;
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
  downloadBlob(doc.output('blob'), `${e.baseName}.pdf`);
}
