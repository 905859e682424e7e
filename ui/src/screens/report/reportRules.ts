// The report table's rules: columns of the chosen models, rows from history points, the output
// periods a model allows, the display filter (thinning, search, sort), cells, summary and the
// export file name. Pure functions; the caller hands in the time formatter.
import type { HistoryPoint } from '../../api/history';
import { koreanStamp, localDateTime, localFieldTime, localTimeMs } from '../../kit/timeText';

export type ReportModel = Record<string, unknown> & { id?: unknown; name?: unknown; tags?: unknown; interval?: unknown; unit?: unknown };
export type TagGroups = Record<string, Record<string, Record<string, unknown>>>;

export interface ReportColumn {
  id: string;
  title: string;
}

export interface ReportCell {
  // The exported text: two decimals for a number, the stored text, "-" when absent.
  text: string;
  value: number | null;
  missing: boolean;
}

export interface ReportRow {
  timestamp: string;
  ms: number;
  cells: ReportCell[];
}

export type OutputPeriodId = 'all' | '1h' | '1d' | '1w' | '1M';

const kMinute = 60_000;
const kHour = 60 * kMinute;
const kDay = 24 * kHour;

export const kOutputPeriods: readonly { id: OutputPeriodId; labelKey: string; stepMs: number }[] = [
  { id: 'all', labelKey: 'report.periodAll', stepMs: 0 },
  { id: '1h', labelKey: 'report.periodHour', stepMs: kHour },
  { id: '1d', labelKey: 'report.periodDay', stepMs: kDay },
  { id: '1w', labelKey: 'report.periodWeek', stepMs: 7 * kDay },
  { id: '1M', labelKey: 'report.periodMonth', stepMs: 30 * kDay },
];

const kIntervals: Readonly<Record<string, number>> = {
  '5분': 5 * kMinute,
  '10분': 10 * kMinute,
  '15분': 15 * kMinute,
  '30분': 30 * kMinute,
  '1시간': kHour,
  '6시간': 6 * kHour,
  '1일': kDay,
};

// Recording interval of a model by its text; any other text counts as none.
export function intervalMs(interval: unknown): number {
  return typeof interval === 'string' ? (kIntervals[interval] ?? 0) : 0;
}

export function modelKey(model: ReportModel): string {
  if (typeof model.id === 'string' && model.id !== '') return model.id;
  return typeof model.name === 'string' ? model.name : '';
}

export function modelName(model: ReportModel): string {
  return typeof model.name === 'string' && model.name !== '' ? model.name : modelKey(model);
}

// The chosen models in the order of the project's list.
export function chosenModels(models: readonly ReportModel[], ids: readonly string[]): ReportModel[] {
  const wanted = new Set(ids);
  return models.filter((m) => wanted.has(modelKey(m)));
}

export function offeredPeriods(firstModel: ReportModel | undefined): OutputPeriodId[] {
  const least = intervalMs(firstModel?.interval);
  return kOutputPeriods.filter((p) => p.stepMs === 0 || p.stepMs >= least).map((p) => p.id);
}

export function thinningStep(period: OutputPeriodId, firstModel: ReportModel | undefined): number {
  const step = kOutputPeriods.find((p) => p.id === period)?.stepMs ?? 0;
  return Math.max(step, intervalMs(firstModel?.interval));
}

// A model's tag as type group and id: "type:id" splits at its first colon, {tagType, tagKey} is
// taken as it is, a plain id has no group.
export function tagRef(tag: unknown): { type: string; id: string } | null {
  if (typeof tag === 'string') {
    const colon = tag.indexOf(':');
    return colon > 0 ? { type: tag.slice(0, colon), id: tag.slice(colon + 1) } : tag ? { type: '', id: tag } : null;
  }
  if (tag && typeof tag === 'object') {
    const { tagType, tagKey } = tag as { tagType?: unknown; tagKey?: unknown };
    if (typeof tagKey === 'string' && tagKey) return { type: typeof tagType === 'string' ? tagType : '', id: tagKey };
  }
  return null;
}

function findTag(tags: TagGroups, ref: { type: string; id: string }): Record<string, unknown> | undefined {
  if (ref.type && tags[ref.type]?.[ref.id]) return tags[ref.type]![ref.id];
  for (const group of Object.values(tags)) if (group?.[ref.id]) return group[ref.id];
  return undefined;
}

const filled = (v: unknown): v is string => typeof v === 'string' && v.trim() !== '';

export function columnTitle(id: string, tag: Record<string, unknown> | undefined): string {
  const base = filled(tag?.alias) ? tag.alias : filled(tag?.name) ? tag.name : id;
  return filled(tag?.unit) ? `${base} (${tag.unit})` : base;
}

// The union of the chosen models' tags, in order of first appearance.
export function reportColumns(models: readonly ReportModel[], tags: TagGroups): ReportColumn[] {
  const seen = new Set<string>();
  const out: ReportColumn[] = [];
  for (const model of models) {
    if (!Array.isArray(model.tags)) continue;
    for (const tag of model.tags) {
      const ref = tagRef(tag);
      if (!ref || seen.has(ref.id)) continue;
      seen.add(ref.id);
      out.push({ id: ref.id, title: columnTitle(ref.id, findTag(tags, ref)) });
    }
  }
  return out;
}

// Bounds of the entered period: a minute end covers its whole minute.
export function queryBounds(start: string, end: string): { start: string; end: string } {
  const s = start.length === 16 ? `${start}:00` : start;
  const e = end.length === 16 ? `${end}:59` : end;
  return { start: s, end: e };
}

// Korean screens: the locale's own date and time; English screens: "YYYY-MM-DD HH:MM:SS".
export const koreanTimestamp = (ms: number) => koreanStamp(new Date(ms), 'plain');
export const isoLocalTimestamp = (ms: number) => localDateTime(new Date(ms));

function cellOf(value: unknown): ReportCell {
  if (typeof value === 'number' && Number.isFinite(value)) return { text: value.toFixed(2), value, missing: false };
  if (value === undefined || value === null) return { text: '-', value: null, missing: true };
  return { text: String(value), value: null, missing: false };
}

export function reportRows(points: readonly HistoryPoint[], columns: readonly ReportColumn[], format = koreanTimestamp): ReportRow[] {
  return points.map((point) => {
    const ms = localTimeMs(point.time);
    return {
      timestamp: Number.isNaN(ms) ? String(point.time ?? '') : format(ms),
      ms,
      cells: columns.map((c) => cellOf(point[c.id])),
    };
  });
}

// Rows in the order received; a row is kept when it is the first kept one or at least one step
// after the last kept one. Rows without a readable time are always kept.
export function thinRows(rows: readonly ReportRow[], stepMs: number): ReportRow[] {
  if (!(stepMs > 0)) return rows.slice();
  const out: ReportRow[] = [];
  let last: number | null = null;
  for (const row of rows) {
    if (Number.isNaN(row.ms)) {
      out.push(row);
      continue;
    }
    if (last === null || row.ms - last >= stepMs) {
      out.push(row);
      last = row.ms;
    }
  }
  return out;
}

export function searchRows(rows: readonly ReportRow[], text: string): ReportRow[] {
  const needle = text.trim().toLowerCase();
  if (!needle) return rows.slice();
  return rows.filter((r) => r.timestamp.toLowerCase().includes(needle) || r.cells.some((c) => c.text.toLowerCase().includes(needle)));
}

export type SortDirection = 'desc' | 'asc';

// Unreadable times go last either way.
export function sortRows(rows: readonly ReportRow[], direction: SortDirection): ReportRow[] {
  const sign = direction === 'desc' ? -1 : 1;
  return rows
    .map((row, index) => ({ row, index }))
    .sort((a, b) => {
      const an = Number.isNaN(a.row.ms);
      const bn = Number.isNaN(b.row.ms);
      if (an || bn) return an === bn ? a.index - b.index : an ? 1 : -1;
      return (a.row.ms - b.row.ms) * sign || a.index - b.index;
    })
    .map((e) => e.row);
}

export function displayRows(rows: readonly ReportRow[], o: { stepMs: number; search: string; direction: SortDirection }): ReportRow[] {
  return sortRows(searchRows(thinRows(rows, o.stepMs), o.search), o.direction);
}

export type CellLook = 'zero' | 'badge' | 'missing';

export function cellLook(cell: ReportCell): CellLook {
  if (cell.missing) return 'missing';
  return cell.value === 0 ? 'zero' : 'badge';
}

export interface ColumnSummary {
  title: string;
  min: string;
  avg: string;
  max: string;
}

export function columnSummaries(columns: readonly ReportColumn[], rows: readonly ReportRow[]): ColumnSummary[] {
  const out: ColumnSummary[] = [];
  columns.forEach((column, i) => {
    let min = Infinity;
    let max = -Infinity;
    let sum = 0;
    let n = 0;
    for (const row of rows) {
      const v = row.cells[i]?.value;
      if (v === null || v === undefined) continue;
      min = Math.min(min, v);
      max = Math.max(max, v);
      sum += v;
      n++;
    }
    if (n > 0) out.push({ title: column.title, min: min.toFixed(1), avg: (sum / n).toFixed(1), max: max.toFixed(1) });
  });
  return out;
}

export function exportBaseName(modelNames: readonly string[], start: string, end: string): string {
  return `Report_${modelNames.join(', ')}_${start}_${end}`;
}

// The exports' own texts: the same in every language, as the files are read by other programs.
export const kExportTimeHead = 'Time';
export const kPdfTitle = 'Operation Report - ';
export const kPdfRange = 'Date Range: ';

export const exportHeader = (columns: readonly ReportColumn[]) => [kExportTimeHead, ...columns.map((c) => c.title)];

export const exportBody = (rows: readonly ReportRow[]) => rows.map((r) => [r.timestamp, ...r.cells.map((c) => c.text)]);

export type PeriodPreset = '1h' | '1d' | '1w' | '1M';

export const kPeriodPresets: readonly { id: PeriodPreset; labelKey: string; ms: number }[] = [
  { id: '1h', labelKey: 'report.preset1h', ms: kHour },
  { id: '1d', labelKey: 'report.preset1d', ms: kDay },
  { id: '1w', labelKey: 'report.preset1w', ms: 7 * kDay },
  { id: '1M', labelKey: 'report.preset1M', ms: 30 * kDay },
];

// The fields a preset sets: the last span ending now; without one, yesterday at this time to now.
export function presetFields(preset: PeriodPreset | null, now: Date): { start: string; end: string } {
  const span = kPeriodPresets.find((p) => p.id === preset)?.ms ?? kDay;
  return { start: localFieldTime(new Date(now.getTime() - span)), end: localFieldTime(now) };
}

// The bundled Korean face has no unit signs such as ℃ or ㎥: in the PDF they are written in
// their plain letters (°C, m3), which it has.
export function pdfText(text: string): string {
  return text.replace(/[\u2100-\u214f\u3300-\u33ff]/g, (c) => c.normalize('NFKC'));
}
