// Tag spreadsheets over a plain rows-of-cells form, so that any workbook reader or writer plugs
// in: the first row holds the headers. Empty cells are kept as empty texts; a field's default
// applies only when none of its headers is in the sheet.
import { csvDocument, csvRow, fromSpreadsheetSafe, parseCsv } from '../../../kit/csv';

export type Cells = ReadonlyArray<ReadonlyArray<unknown>>;
export type SheetRow = Readonly<Record<string, unknown>>;

export interface SheetCodec {
  // File name ending of what write() produces ("xlsx", "csv").
  extension: string;
  read(bytes: Uint8Array, fileName: string): Cells;
  write(sheetName: string, cells: Cells): Uint8Array;
}

export const kSheetName = 'Tags';

export const kExportHeaders = [
  '태그 ID (Key)',
  '태그 이름 (Name)',
  '태그 종류 (Type)',
  '하드웨어 주소 (Address)',
  '현재값 (Value)',
  '상태 (Quality)',
  '가상 소수점 (Scale)',
] as const;

export const kExportGroups = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD', 'VA', 'VD', 'AV', 'BV', 'SV', 'DV'] as const;

// One object per row keyed by the header texts; every header present in every row.
export function rowsFromCells(cells: Cells): SheetRow[] {
  if (cells.length === 0) return [];
  const headers = cells[0]!.map((h) => (h === undefined || h === null ? '' : String(h)));
  const rows: SheetRow[] = [];
  for (const line of cells.slice(1)) {
    if (line.every((c) => c === undefined || c === null || String(c) === '')) continue;
    const row: Record<string, unknown> = {};
    headers.forEach((header, i) => {
      if (header === '' || header in row) return;
      const cell = line[i];
      row[header] = cell === undefined || cell === null ? '' : cell;
    });
    rows.push(row);
  }
  return rows;
}

export function normalizeHeader(header: string): string {
  return header.trim().toLowerCase().replace(/\s+/g, '');
}

export const kImportAliases = {
  key: ['태그id(key)', '태그id', 'tagid', 'key', 'id', 'tag_id'],
  name: ['태그이름(name)', '태그이름', 'name'],
  type: ['태그종류(type)', '태그종류', 'type'],
  address: ['하드웨어주소(address)', '하드웨어주소', 'address', '주소'],
  value: ['현재값(value)', '현재값', '고정/초기값(value)', '고정/초기값', '초기값', 'value'],
  rangeMin: ['최소스케일(min)', '최소스케일', 'min', 'rangemin'],
  rangeMax: ['최대스케일(max)', '최대스케일', 'max', 'rangemax'],
  scale: ['가상소수점(scale)', '가상소수점', '스케일', 'scale'],
  comment: ['설명(comment)', '설명', 'comment'],
  comm_port: ['통신포트(comm_port)', '통신포트', 'comm_port', 'commport'],
} as const;

type Field = keyof typeof kImportAliases;

function cellText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

export interface ImportContext {
  random: () => number;
  // The selected node's BACnet device id, when it is one.
  bacnetDeviceId?: string | number | null;
}

// The tags of a sheet for POST /api/tags. The note goes out as description, the column the
// routes store.
export function importTags(rows: readonly SheetRow[], context: ImportContext): Record<string, unknown>[] {
  const tags: Record<string, unknown>[] = [];
  for (const row of rows) {
    const byHeader = new Map<string, unknown>();
    for (const [header, value] of Object.entries(row)) {
      const normal = normalizeHeader(header);
      if (!byHeader.has(normal)) byHeader.set(normal, value);
    }
    const pick = (field: Field): string | undefined => {
      for (const alias of kImportAliases[field]) if (byHeader.has(alias)) return cellText(byHeader.get(alias));
      return undefined;
    };
    const key = pick('key');
    if (key === undefined || key.trim() === '') continue;
    const tag: Record<string, unknown> = {
      key: key.trim(),
      name: pick('name') ?? `Imported_${Math.floor(context.random() * 1000)}`,
      type: pick('type') ?? 'VA',
      address: pick('address') ?? 'virtual',
      value: pick('value') ?? '0',
      description: pick('comment') ?? '',
    };
    const rangeMin = pick('rangeMin');
    const rangeMax = pick('rangeMax');
    const scale = pick('scale');
    const commPort = pick('comm_port');
    if (rangeMin !== undefined) tag.rangeMin = rangeMin;
    if (rangeMax !== undefined) tag.rangeMax = rangeMax;
    if (scale !== undefined) tag.scale = scale;
    if (commPort !== undefined) tag.comm_port = commPort;
    else if (context.bacnetDeviceId !== undefined && context.bacnetDeviceId !== null && context.bacnetDeviceId !== '')
      tag.comm_port = `bacnet:${context.bacnetDeviceId}`;
    tags.push(tag);
  }
  return tags;
}

// The export sheet: the headers, then one row per tag by group order.
export function exportCells(answer: Readonly<Record<string, unknown>>): string[][] {
  const cells: string[][] = [[...kExportHeaders]];
  for (const group of kExportGroups) {
    const records = answer[group];
    if (!records || typeof records !== 'object') continue;
    for (const [id, value] of Object.entries(records as Record<string, unknown>)) {
      const r = (value ?? {}) as Record<string, unknown>;
      cells.push([
        cellText(r.id ?? id),
        cellText(r.name),
        cellText(r.type ?? group) || group,
        cellText(r.address),
        cellText(r.value),
        cellText(r.quality),
        cellText(r.scale),
      ]);
    }
  }
  return cells;
}

export interface SampleForm {
  id: '1' | '2';
  labelKey: string;
  fileName: string;
  rows: ReadonlyArray<readonly [string, string, string, string]>;
}

export const kSampleForms: readonly SampleForm[] = [
  {
    id: '1',
    labelKey: 'tags.sheet.sample1',
    fileName: 'SCADA_Tag_Sample1_Basic.xlsx',
    rows: [
      ['tag_ai_01', '온도센서_1', 'AI', '1'],
      ['tag_ao_01', '온도설정_1', 'AO', '2'],
      ['tag_bi_01', '펌프상태_1', 'BI', '3'],
      ['tag_bo_01', '펌프기동_1', 'BO', '4'],
      ['tag_ad_01', '내장설정값_1', 'AD', '5'],
      ['tag_bd_01', '경보상태_1', 'BD', '6'],
      ['tag_va_01', '가상아날로그_1', 'VA', 'virtual'],
      ['tag_vd_01', '가상디지털_1', 'VD', 'virtual'],
    ],
  },
  {
    id: '2',
    labelKey: 'tags.sheet.sample2',
    fileName: 'SCADA_Tag_Sample2_Multi.xlsx',
    rows: [
      ['plc1_ai_01', 'PLC1_온도센서', 'AI', '1'],
      ['plc1_bi_01', 'PLC1_펌프상태', 'BI', '2'],
      ['plc2_ai_01', 'PLC2_압력센서', 'AI', '1'],
      ['plc2_bo_01', 'PLC2_밸브기동', 'BO', '2'],
      ['modbus_va_01', '연산결과', 'VA', 'virtual'],
    ],
  },
];

export function sampleCells(form: SampleForm): string[][] {
  return [kExportHeaders.slice(0, 4), ...form.rows.map((r) => [...r])];
}

// A file name under the codec's ending ("SCADA_Tags.xlsx" stays as it is with a workbook codec).
export function fileNameFor(name: string, codec: SheetCodec): string {
  return name.replace(/\.[^.]+$/, `.${codec.extension}`);
}

// The folder of a chosen path: the text before the last "\" or "/".
export function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  return cut < 0 ? path : path.slice(0, cut);
}

// CSV, the one format read and written without a workbook library: lines end with CR LF on write,
// either ending on read; a blank line reads as a row of one empty cell.
export const writeCsv = (cells: Cells) => csvDocument(cells.map((line) => csvRow(line.map(cellText))), true, '\r\n');

export const csvCodec: SheetCodec = {
  extension: 'csv',
  read: (bytes) => parseCsv(new TextDecoder().decode(bytes), 'keep').map((line) => line.map(fromSpreadsheetSafe)),
  write: (_sheet, cells) => new TextEncoder().encode(writeCsv(cells)),
};
