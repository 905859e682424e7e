// The exposure list of the mobile server: rows from the served tag list, their groups and
// order, the search, the changes against the loaded copy, and the spreadsheet form.
import { editedBody, type TagRecord } from '../../../api/tagRecords/tagBody';

export interface ExposureRow {
  key: string;
  name: string;
  type: string;
  address: string;
  alias: string;
  mobileExpose: boolean;
  group: string;
  served: TagRecord;
}

type Answer = Readonly<Record<string, Readonly<Record<string, unknown>>>>;

// Only an explicit yes counts: the mobile API serves a tag only when it was chosen.
export function isExposedFlag(value: unknown): boolean {
  return value === true || value === 1 || value === 'true';
}

function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

export function exposureRows(answer: Answer | null | undefined): ExposureRow[] {
  const rows: ExposureRow[] = [];
  for (const [group, records] of Object.entries(answer ?? {})) {
    if (!records || typeof records !== 'object') continue;
    for (const [id, raw] of Object.entries(records)) {
      if (!raw || typeof raw !== 'object') continue;
      const record = raw as TagRecord;
      const key = text(record.id) || text(record.key) || id;
      rows.push({
        key,
        name: text(record.name),
        type: text(record.type) || group,
        address: text(record.address),
        alias: text(record.alias),
        mobileExpose: isExposedFlag(record.mobile_expose) || isExposedFlag(record.mobileExpose),
        group,
        served: record,
      });
    }
  }
  return rows;
}

// Starting needs at least one tag with a standard alias whose exposure flag is not off.
export function hasServableAlias(answer: Answer | null | undefined): boolean {
  for (const records of Object.values(answer ?? {})) {
    if (!records || typeof records !== 'object') continue;
    for (const raw of Object.values(records)) {
      if (!raw || typeof raw !== 'object') continue;
      const record = raw as TagRecord;
      const alias = text(record.alias).trim();
      const flag = record.mobile_expose ?? record.mobileExpose;
      const off = flag === false || flag === 0 || flag === '0' || flag === 'false';
      if (alias !== '' && !off) return true;
    }
  }
  return false;
}

export const kGroupTitleKeys: Readonly<Record<string, string>> = {
  BI: 'servers.group.BI',
  AI: 'servers.group.AI',
  BO: 'servers.group.BO',
  AO: 'servers.group.AO',
  DV: 'servers.group.DV',
  AV: 'servers.group.AV',
};

export const kDefaultGroupOrder: readonly string[] = ['BI', 'BO', 'AI', 'AO', 'DV', 'AV'];

// The shown order: the kept order of known groups first, then the others alphabetically.
export function groupOrder(order: readonly string[], types: Iterable<string>): string[] {
  const present = new Set(types);
  const listed = order.filter((t) => present.has(t));
  const rest = [...present].filter((t) => !order.includes(t)).sort();
  return [...listed, ...rest];
}

// ▲ / ▼ on a header: the group swaps with its neighbour in the shown order.
export function moveGroup(shown: readonly string[], type: string, step: -1 | 1): string[] {
  const out = [...shown];
  const at = out.indexOf(type);
  const to = at + step;
  if (at < 0 || to < 0 || to >= out.length) return out;
  [out[at], out[to]] = [out[to]!, out[at]!];
  return out;
}

export function matchesSearch(row: ExposureRow, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (needle === '') return true;
  return row.name.toLowerCase().includes(needle) || row.key.toLowerCase().includes(needle);
}

export function visibleRows(rows: readonly ExposureRow[], search: string, isEditMode: boolean): ExposureRow[] {
  return rows.filter((r) => (isEditMode || r.mobileExpose) && matchesSearch(r, search));
}

export function groupRows(rows: readonly ExposureRow[], order: readonly string[]): Array<{ type: string; rows: ExposureRow[] }> {
  const byType = new Map<string, ExposureRow[]>();
  for (const row of rows) byType.set(row.type, [...(byType.get(row.type) ?? []), row]);
  return groupOrder(order, byType.keys()).map((type) => ({ type, rows: byType.get(type)! }));
}

// "전체선택" / "전체해제": rows whose name matches the search (all with no search).
export function setAllMatching(rows: readonly ExposureRow[], search: string, on: boolean): ExposureRow[] {
  const needle = search.trim().toLowerCase();
  return rows.map((r) => (needle === '' || r.name.toLowerCase().includes(needle) ? { ...r, mobileExpose: on } : r));
}

export function setExposure(rows: readonly ExposureRow[], key: string, on: boolean): ExposureRow[] {
  return rows.map((r) => (r.key === key && r.mobileExpose !== on ? { ...r, mobileExpose: on } : r));
}

export function changedRows(rows: readonly ExposureRow[], loaded: readonly ExposureRow[]): ExposureRow[] {
  const before = new Map(loaded.map((r) => [r.key, r]));
  return rows.filter((r) => {
    const old = before.get(r.key);
    return !old || old.alias !== r.alias || old.mobileExpose !== r.mobileExpose;
  });
}

// The PUT body of a changed row: every stored column as served, alias and exposure replaced.
export function exposureBody(row: ExposureRow): Record<string, unknown> {
  return { ...editedBody(row.served, { alias: row.alias, mobileExpose: row.mobileExpose }, row.group, row.key), id: row.key };
}

export const kSheetColumns = ['태그 키 (Key)', '태그 이름 (Name)', '종류 (Type)', '물리 주소 (Address)', '표준 Alias', '모바일 송출 (O/X)'] as const;
export const kSheetWidths = [20, 35, 15, 20, 35, 15] as const;
export const kSheetName = 'MobileServerTags';
export const kSheetFile = 'MobileServer_Tags.xlsx';

export function exportCells(rows: readonly ExposureRow[]): string[][] {
  return [[...kSheetColumns], ...rows.map((r) => [r.key, r.name, r.type, r.address, r.alias, r.mobileExpose ? 'O' : 'X'])];
}

// Sheet rows as objects by header: a known key takes the alias (or none) and is exposed only with
// an alias and the flag "O". Unknown keys are left out; the count is of the rows applied.
export function applyImport(rows: readonly ExposureRow[], records: ReadonlyArray<Readonly<Record<string, unknown>>>): { rows: ExposureRow[]; applied: number } {
  const byKey = new Map<string, { alias: string; flag: boolean }>();
  for (const record of records) {
    const key = text(record[kSheetColumns[0]]).trim();
    if (key === '') continue;
    const alias = text(record[kSheetColumns[4]]).trim();
    const flag = text(record[kSheetColumns[5]]).trim().toUpperCase() === 'O';
    byKey.set(key, { alias, flag });
  }
  let applied = 0;
  const out = rows.map((r) => {
    const found = byKey.get(r.key);
    if (!found) return r;
    applied += 1;
    return { ...r, alias: found.alias, mobileExpose: found.alias !== '' && found.flag };
  });
  return { rows: out, applied };
}
