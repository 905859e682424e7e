// The rules of the control write road, as pure functions of their inputs: burst limit, approval,
// lock time, register address, road choice, write value and the texts of success.
import { applyNumberExpression, evaluateExpression, floatValue } from '../../platform/expression';
import type { CommConfigs } from '../../polling/pollInterval';
import { parseDecimal, type TagRecord } from '../../polling/tagValues';

export const kBurstWindowMs = 5000;
export const kBurstMaxWrites = 3;
export const kDefaultLockMs = 4000;
export const kRestLockFloorMs = 15000;
export const kRestLockMarginMs = 5000;

export interface CommSettings extends CommConfigs {
  enabledCommType?: unknown;
  commType?: unknown;
}

export interface ComponentMeta {
  style?: { writeExpression?: unknown; [field: string]: unknown };
  toastOn?: unknown;
  toastOff?: unknown;
  id?: unknown;
  resolvedType?: unknown;
  [field: string]: unknown;
}

export function controlKey(tagType: string, tagId: string): string {
  return `${tagType}_${tagId}`;
}

// Per control key, the times of its writes within the window, for the life of the page. A refused
// write still counts, so hammering a button keeps it refused.
export class BurstLimiter {
  private readonly history = new Map<string, number[]>();

  admit(key: string, now: number): boolean {
    const times = (this.history.get(key) ?? []).filter((t) => now - t <= kBurstWindowMs);
    times.push(now);
    this.history.set(key, times);
    return times.length <= kBurstMaxWrites;
  }
}

// The outputs whose writes a browser asks the operator to approve; "BO" is this system's digital
// output and is as important as "DO".
const kApprovedTypes = new Set(['DO', 'BO', 'AO', 'SV']);

export function needsApproval(isDesktop: boolean, tagType: string): boolean {
  return !isDesktop && kApprovedTypes.has(tagType);
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function enabledType(comm: CommSettings): string {
  return text(comm.enabledCommType);
}

export function typeInUse(comm: CommSettings): string {
  return text(comm.enabledCommType) || text(comm.commType);
}

export function firstConfig(list: unknown): Record<string, unknown> | undefined {
  const first = Array.isArray(list) ? (list[0] as unknown) : list;
  return first !== null && typeof first === 'object' ? (first as Record<string, unknown>) : undefined;
}

// A REST device is polled slowly: the entered value is held until a poll can have seen it.
export function lockTimeMs(comm: CommSettings): number {
  if (typeInUse(comm) !== 'restapi') return kDefaultLockMs;
  const raw = firstConfig(comm.restapiConfig)?.interval;
  if (raw === undefined || raw === null) return kRestLockFloorMs;
  const interval = Number.parseInt(String(raw), 10);
  return Number.isNaN(interval) ? kRestLockFloorMs : Math.max(interval + kRestLockMarginMs, kRestLockFloorMs);
}

const kInteger = /^\s*[+-]?\d+\s*$/;

// A whole number written as such; anything else (empty, fractions, "1:3:40005") is not one.
export function readInteger(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isInteger(value) ? value : undefined;
  if (typeof value === 'string' && kInteger.test(value)) return Number.parseInt(value, 10);
  return undefined;
}

export type RegisterTarget = { register: number; fc: 5 | 6 } | { readOnly: true };

// Modbus address to register and function code. Input registers (30001-39999) and discrete
// inputs (10001-19999) are read-only by the Modbus convention, so writes there are refused
// rather than sent as a coil write to some other address.
export function registerFor(address: number, tagType: string): RegisterTarget {
  if (address >= 40000 && address < 50000) return { register: Math.max(address - 40001, 0), fc: 6 };
  if ((address >= 30000 && address < 40000) || (address >= 10000 && address < 20000)) return { readOnly: true };
  return { register: Math.max(address - 1, 0), fc: tagType === 'AO' || tagType === 'AI' ? 6 : 5 };
}

export type Road = 'A' | 'B' | 'C';

const kVirtualTypes = new Set(['VA', 'VD', 'SV']);

export function isBacnet(record: TagRecord, comm: CommSettings): boolean {
  const port = record.comm_port;
  const type = enabledType(comm);
  return (typeof port === 'string' && port.startsWith('bacnet')) || type === 'bacnet_ip' || type === 'bacnet_mstp';
}

export function hasNumericAddress(record: TagRecord): boolean {
  const address = readInteger(record.address);
  return address !== undefined && address > 0;
}

// A: the desktop's native Modbus engine; B: the HTTP control route; C: a serial write with a
// read-back, for desktop RTU tags without a plain Modbus address.
export function chooseRoad(isDesktop: boolean, tagType: string, record: TagRecord, comm: CommSettings): Road {
  const type = typeInUse(comm);
  const virtual = kVirtualTypes.has(tagType);
  const bacnet = isBacnet(record, comm);
  if (isDesktop && (type === 'rtu' || type === 'tcp') && !virtual && hasNumericAddress(record) && !bacnet) return 'A';
  if (!isDesktop || type !== 'rtu' || virtual || bacnet) return 'B';
  return 'C';
}

// Road C's address: the record's, else the number after the first ":" of the tag id, else the
// tag id itself.
export function roadCAddress(record: TagRecord, tagId: string): number | undefined {
  const own = readInteger(record.address);
  if (own !== undefined) return own;
  const colon = tagId.indexOf(':');
  if (colon >= 0) return readInteger(tagId.slice(colon + 1));
  return readInteger(tagId);
}

function nonEmpty(value: unknown): string | undefined {
  if (value === undefined || value === null) return undefined;
  const s = String(value);
  return s.trim() === '' ? undefined : s;
}

export interface ModbusEndpoint {
  port: string;
  slaveId: number;
}

function records(list: unknown): Record<string, unknown>[] {
  const all = Array.isArray(list) ? (list as unknown[]) : [list];
  return all.filter((r): r is Record<string, unknown> => r !== null && typeof r === 'object');
}

function tcpEndpointOf(config: Record<string, unknown>): string {
  return `${nonEmpty(config.ip)?.trim() ?? '127.0.0.1'}:${nonEmpty(config.port)?.trim() ?? '502'}`;
}

const kHostAndPort = /^.+:\d+$/;

// The TCP configuration a tag's comm_port names, as the back end's port map finds it: by its
// label (port_label, else commPort), by its "host:port" (the form discovery stores), by its host
// alone (a tag discovered before the port was stored with it), else the first one.
export function tcpConfigFor(commPort: string | undefined, list: unknown): Record<string, unknown> | undefined {
  const all = records(list);
  const wanted = commPort?.trim();
  if (wanted) {
    const label = (r: Record<string, unknown>) => nonEmpty(r.port_label ?? r.commPort)?.trim();
    const found =
      all.find((r) => label(r) === wanted) ??
      all.find((r) => label(r)?.toUpperCase() === wanted.toUpperCase()) ??
      all.find((r) => tcpEndpointOf(r) === wanted) ??
      all.find((r) => (nonEmpty(r.ip)?.trim() ?? '127.0.0.1') === wanted);
    if (found) return found;
  }
  return all[0];
}

// Where roads A and C send a write, with the tag's own slave first. TCP: the tag's "host:port"
// as it is, else the endpoint of the configuration its comm_port names (never a bare host, which
// the write refuses). Serial: the tag's port, else the first configuration's.
export function modbusEndpoint(record: TagRecord, comm: CommSettings, tcp: boolean): ModbusEndpoint {
  const own = nonEmpty(record.comm_port)?.trim();
  if (tcp) {
    const config = tcpConfigFor(own, comm.tcpConfig);
    const slaveId = readInteger(record.slave_id) ?? readInteger(config?.slaveId) ?? 1;
    if (own !== undefined && kHostAndPort.test(own)) return { port: own, slaveId };
    return { port: config ? tcpEndpointOf(config) : '127.0.0.1:502', slaveId };
  }
  const config = firstConfig(comm.rtuConfig);
  const slaveId = readInteger(record.slave_id) ?? readInteger(config?.slaveId) ?? 1;
  return { port: nonEmpty(record.comm_port) ?? nonEmpty(config?.port) ?? 'COM1', slaveId };
}

// The data type the back end lays the value out by; a tag without one is polled as Int16.
export function dataTypeOf(record: TagRecord): string | undefined {
  const own = record.data_type ?? record.dataType;
  return typeof own === 'string' && own !== '' ? own : undefined;
}

function expressionOf(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

// The value a road sends. The symbol's own write expression applies first; the tag's write
// expression applies here only on the roads that reach the device directly, because the HTTP
// control route applies it itself and would apply it twice. A failing expression sends the value.
export function writeValue(value: unknown, meta: ComponentMeta | undefined, record: TagRecord, tagExpressionHere: boolean): unknown {
  const x = parseDecimal(value);
  if (x === undefined) return value;
  const expression = expressionOf(meta?.style?.writeExpression) ?? (tagExpressionHere ? expressionOf(record.write_expr) : undefined);
  if (expression === undefined) return value;
  return applyNumberExpression(expression, x) ?? value;
}

// A float kept to two decimals as the back end's number text does: the exact binary value
// rounded, ties (odd multiples of 1/8) to the even neighbour, where toFixed takes the larger.
export function twoDecimals(v: number): number {
  if (!Number.isFinite(v)) return v;
  if (!Number.isInteger(v * 8) || Number.isInteger(v * 4)) return Number(v.toFixed(2));
  const below = Math.floor(v * 100);
  return (below % 2 === 0 ? below : below + 1) / 100;
}

// What the control route makes of a value before the device sees it: the tag's write expression
// (a float result kept to two decimals), else the inverse of a scale above 0 other than 1. A
// blank expression counts as present there, so neither applies.
export function routeValue(u: number, record: TagRecord): number {
  const expression = record.write_expr;
  if (typeof expression === 'string' && expression !== '') {
    if (expression.trim() === '') return u;
    const result = evaluateExpression(expression, [['x', floatValue(u)]]);
    if (!result.ok) return u;
    if (result.value.kind === 'float') return twoDecimals(result.value.value);
    if (result.value.kind === 'int') return Number(result.value.value);
    return u;
  }
  const scale = parseDecimal(record.scale);
  return scale !== undefined && scale > 0 && scale !== 1 ? u / scale : u;
}

// The value roads A and C send, so a direct write reaches the device as road B's would: the
// symbol's expression in front, then what the control route does with the tag's own fields.
export function deviceValue(value: unknown, meta: ComponentMeta | undefined, record: TagRecord): unknown {
  const u = parseDecimal(writeValue(value, meta, record, false));
  return u === undefined ? value : routeValue(u, record);
}

// On: true, "true", or a number (or the text of one) above 0.
export function countsAsOn(value: unknown): boolean {
  if (value === true || value === 'true') return true;
  const n = parseDecimal(value);
  return n !== undefined && n > 0;
}

export function asNumber(value: unknown): number {
  if (typeof value === 'boolean') return value ? 1 : 0;
  return parseDecimal(value) ?? Number.NaN;
}

// The symbol's own text for an on or off result, else the road's default.
export function successText(written: unknown, meta: ComponentMeta | undefined, fallback: string): string {
  const own = countsAsOn(written) ? meta?.toastOn : meta?.toastOff;
  return typeof own === 'string' && own !== '' ? own : fallback;
}
