// Found points: rows from the devices' answers, the failed parts of a search, the float readings
// of register pairs, the order, the hints, the search marks and the match with registered tags.
import { isPointKind, type Chunk, type RequestRange } from './ranges';

export interface FoundPoint {
  key: string;
  name: string;
  type: string;
  address: string;
  value: unknown;
  status: 'OK';
  _f1?: number;
  _f2?: number;
}

export interface AnsweredPoint {
  address?: unknown;
  name?: unknown;
  value?: unknown;
  type?: unknown;
}

export function portToken(port: string): string {
  return port.replace(/[^A-Za-z0-9]/g, '');
}

// One answered point of a chunk. The device answers positions within the chunk, so the chunk's
// offset comes first; the back end names a point after its offset in the table ("Point_<n>").
export function pointOfChunk(p: AnsweredPoint, chunk: Chunk, port: string): FoundPoint | null {
  const position = Number(p.address);
  if (!Number.isInteger(position)) return null;
  const { kind, base } = chunk.range;
  const inTable = chunk.offset + position;
  const address = base + inTable;
  let name: string;
  if (typeof p.name === 'string' && p.name !== '') {
    const suffix = `_${inTable}`;
    name = p.name.endsWith(suffix) ? p.name.slice(0, -suffix.length) + `_${address}` : p.name.replace(`_${position}`, `_${address}`);
  } else name = `Point_${port}_${kind}_${address}`;
  return { key: `tag_${portToken(port)}_${address}`, name, type: kind, address: String(address), value: p.value, status: 'OK' };
}

export interface ChunkFailure {
  kind: string;
  first: number;
  last: number;
  error?: string;
}

export function chunkFailure(chunk: Chunk, error?: string): ChunkFailure {
  const first = chunk.range.base + chunk.offset;
  return { kind: chunk.range.kind, first, last: first + chunk.length - 1, error: error || undefined };
}

// Failures by kind, chunks that follow each other with the same error merged into one line.
export function failureLines(failures: readonly ChunkFailure[]): string[] {
  const merged: ChunkFailure[] = [];
  const kinds: string[] = [];
  for (const f of failures) if (!kinds.includes(f.kind)) kinds.push(f.kind);
  for (const kind of kinds) {
    for (const f of failures.filter((x) => x.kind === kind).sort((a, b) => a.first - b.first)) {
      const prev = merged[merged.length - 1];
      if (prev && prev.kind === kind && prev.error === f.error && prev.last + 1 === f.first) prev.last = f.last;
      else merged.push({ ...f });
    }
  }
  return merged.map((f) => `${f.kind}: ${f.first}~${f.last} (${f.error || 'Timeout'})`);
}

export function rangeList(ranges: readonly RequestRange[]): string {
  return ranges.map((r) => `${r.kind}: ${r.label[0]}~${r.label[1]}`).join(', ');
}

// The kind a row is filtered and sorted by.
export function rowKind(row: Pick<FoundPoint, 'key' | 'type'>): string {
  const first = row.key.split('_')[0] ?? '';
  if (isPointKind(first)) return first;
  const type = String(row.type ?? '');
  if (isPointKind(type)) return type;
  const has = (...words: string[]) => words.some((w) => type.includes(w));
  if (has('Input Register', 'Analog In', 'AI')) return 'AI';
  if (has('Holding', 'Analog Out', 'AO')) return 'AO';
  if (has('Discrete', 'Digital In', 'BI')) return 'BI';
  if (has('Coil', 'Digital Out', 'BO')) return 'BO';
  if (row.key.startsWith('AD_')) return 'AD';
  if (row.key.startsWith('BD_')) return 'BD';
  return type;
}

function word16(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isInteger(n) ? n & 0xffff : null;
}

export function floatOfWords(high: number, low: number): number {
  const view = new DataView(new ArrayBuffer(4));
  view.setUint16(0, high);
  view.setUint16(2, low);
  return view.getFloat32(0);
}

function shownFloat(f: number): number | undefined {
  if (!Number.isFinite(f)) return undefined;
  const a = Math.abs(f);
  return a > 0.001 && a < 100000 ? Math.round(f * 100) / 100 : undefined;
}

// _f1 reads (this, next) and _f2 (next, this), both big-endian, for analog rows of Modbus.
export function withFloatReadings(rows: readonly FoundPoint[], rest: boolean): FoundPoint[] {
  const byAddress = new Map<string, FoundPoint>();
  for (const r of rows) byAddress.set(`${rowKind(r)}:${r.address}`, r);
  return rows.map((r) => {
    const { _f1: _drop1, _f2: _drop2, ...plain } = r;
    const kind = rowKind(r);
    if (rest || (kind !== 'AI' && kind !== 'AO')) return plain;
    const next = byAddress.get(`${kind}:${Number(r.address) + 1}`);
    const a = word16(r.value);
    const b = next ? word16(next.value) : null;
    if (a === null || b === null) return plain;
    const f1 = shownFloat(floatOfWords(a, b));
    const f2 = shownFloat(floatOfWords(b, a));
    return { ...plain, ...(f1 !== undefined ? { _f1: f1 } : {}), ...(f2 !== undefined ? { _f2: f2 } : {}) };
  });
}

export function valueText(row: FoundPoint): string {
  const v = row.value;
  const base = typeof v === 'number' ? v.toFixed(2) : v === undefined || v === null ? '' : String(v);
  const floats: string[] = [];
  if (row._f1 !== undefined) floats.push(`F:${row._f1}`);
  if (row._f2 !== undefined && row._f2 !== row._f1) floats.push(`F:${row._f2}`);
  return floats.length > 0 ? `${base}  ${floats.join(' / ')}` : base;
}

const kKindOrder = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD'];

export function sortRows(rows: readonly FoundPoint[], descending: boolean): FoundPoint[] {
  const rank = (r: FoundPoint) => {
    const i = kKindOrder.indexOf(rowKind(r));
    return i < 0 ? kKindOrder.length : i;
  };
  const digits = (r: FoundPoint) => Number(r.address.replace(/\D/g, '') || '0');
  return [...rows].sort((a, b) => rank(a) - rank(b) || (descending ? digits(b) - digits(a) : digits(a) - digits(b)));
}

// The recommendation text of a row, or null.
export function hintOf(row: FoundPoint): string | null {
  const kind = rowKind(row);
  const v = row.value;
  const digital = kind === 'BI' || kind === 'BO' || kind === 'BD' || typeof v === 'boolean';
  if (digital) {
    if (typeof v === 'boolean' || v === 0 || v === 1 || v === '0' || v === '1')
      return kind === 'BI' ? '상태/알람 (운전/정지/이상)' : '제어 명령 (기동/정지/열림)';
    return '디지털 상태/제어';
  }
  if (kind !== 'AI' && kind !== 'AO' && kind !== 'AD' && isPointKind(kind)) return null;
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  if (!Number.isFinite(n)) return null;
  if (Number.isInteger(n)) {
    if (n >= 4500 && n <= 6000) return '인버터 설정/현재 주파수 (x100 Hz)';
    if (n >= 850 && n <= 1100) return '보일러/중온수 온도 (x10 ℃)';
    if (n >= 400 && n <= 700) return '급탕/난방/공조 온도 (x10 ℃)';
    if (n > 100 && n <= 350) return '실내/환수/외기 온도 (x10 ℃)';
    if (n >= 400 && n <= 2000) return 'CO2 농도(ppm) / 압력';
  }
  if (n >= -30 && n <= -5) return '외기/냉동창고 온도 (℃)';
  if (n > -5 && n <= 20) return '냉수/냉기/외기 온도 (℃)';
  if (n > 20 && n <= 39) return '실내/환수 온도 (℃)';
  if (n > 39 && n <= 65) return '급탕/난방 공급/환수 온도 (℃)';
  if (n > 65 && n <= 110) return '보일러/중온수 공급 온도 (℃)';
  if (n > 100 && n <= 1000) return '미세먼지/전압/전류/유량';
  if (n > 1000) return 'CO2 / 차압 / 전력량 / RPM';
  return null;
}

export function hintText(hint: string): string {
  return `(추천: ${hint}_예상)`;
}

export type SearchField = 'all' | 'name' | 'address' | 'value';

export function matchesSearch(row: FoundPoint, field: SearchField, query: string): boolean {
  const q = query.trim().toLowerCase();
  if (q === '') return false;
  const value = [row.value, row._f1, row._f2].filter((x) => x !== undefined && x !== null).map(String);
  const texts = field === 'name' ? [row.name] : field === 'address' ? [row.address] : field === 'value' ? value : [row.name, row.address, ...value];
  return texts.some((t) => t.toLowerCase().includes(q));
}

// The next hit from the current one, wrapping; -1 without hits.
export function stepHit(current: number, count: number, step: 1 | -1): number {
  if (count === 0) return -1;
  if (current < 0) return step === 1 ? 0 : count - 1;
  return (current + step + count) % count;
}

// A REST point's kind from its upper-cased name.
export function restKind(name: string, type: unknown): string {
  const upper = name.toUpperCase();
  for (const kind of ['AO', 'AI', 'BO', 'BI', 'AD', 'BD'])
    if (upper.includes(`_${kind}_`) || upper.includes(` ${kind} `) || upper.startsWith(`${kind}_`)) return kind;
  return typeof type === 'string' && type !== '' ? type : 'AV';
}

export function restPoints(points: readonly AnsweredPoint[]): FoundPoint[] {
  const out: FoundPoint[] = [];
  for (const p of points) {
    const name = typeof p.name === 'string' ? p.name : '';
    const address = p.address === undefined || p.address === null ? '' : String(p.address);
    if ((name || address).toUpperCase().includes('$SYS') || address.toUpperCase().includes('$SYS')) continue;
    out.push({ key: `tag_${address}`, name, type: restKind(name, p.type), address, value: p.value, status: 'OK' });
  }
  return out;
}

export function restParam(param: string | undefined, nodeKind: string | undefined): string {
  const path = param && param !== '' ? param : '/modbus/tags';
  if (!nodeKind) return path;
  const tail = `/${nodeKind.toLowerCase()}`;
  return path.endsWith(tail) ? path : path + tail;
}
