// The three roads of a search: a serial line through the desktop shell (the native engine
// stopped meanwhile), a network device through the back end, and a REST source's list. Each
// returns what the dialog shows; the dialog only turns it into rows and messages.
import type { DiscoverReply, SerialDiscoverReply } from '../../../api/discovery';
import { chunkFailure, pointOfChunk, restParam, restPoints, type AnsweredPoint, type ChunkFailure, type FoundPoint } from './points';
import { chunksOf, type RequestRange } from './ranges';
import type { Endpoint } from './registered';

export type CommRecord = Record<string, unknown>;
export type EngineRule = 'start' | 'stop' | 'none';

export interface SearchDeps {
  isDesktop: boolean;
  discover(body: Record<string, unknown>, timeoutMs: number): Promise<DiscoverReply>;
  discoverSerial(params: Record<string, unknown>): Promise<SerialDiscoverReply>;
  readConfigs(timeoutMs: number): Promise<Record<string, unknown>>;
  stopEngine(): Promise<unknown>;
  startEngine(): Promise<unknown>;
  // What the window does with the native engine when nothing else asks (edit mode and the
  // external engine keep it stopped).
  engineRule(): EngineRule;
  sleep(ms: number): Promise<void>;
}

export const kSerialSettleMs = 2500;
export const kConfigsTimeoutMs = 5000;
export const kChunkTimeoutMs = 10000;
export const kRestTimeoutMs = 30000;

export type SearchOutcome =
  | { kind: 'done'; rows: FoundPoint[]; failures: ChunkFailure[]; endpoint: Endpoint }
  | { kind: 'noRtuConfig' }
  | { kind: 'noRestConfig' }
  | { kind: 'restRefused'; message: string }
  | { kind: 'restError'; message: string }
  | { kind: 'failed'; message: string };

function text(value: unknown, fallback: string): string {
  const s = value === undefined || value === null ? '' : String(value).trim();
  return s === '' ? fallback : s;
}
function integer(value: unknown, fallback: number): number {
  const n = Number.parseInt(String(value ?? ''), 10);
  return Number.isFinite(n) ? n : fallback;
}
function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : typeof error === 'string' ? error : '';
}

export function chosenRecord(list: unknown, index: number): CommRecord | undefined {
  if (!Array.isArray(list)) return undefined;
  const pick = (list[index] ?? list[0]) as unknown;
  return pick && typeof pick === 'object' ? (pick as CommRecord) : undefined;
}

function pointsOf(reply: { tags?: unknown; data?: unknown }): AnsweredPoint[] {
  const list = Array.isArray(reply.tags) ? reply.tags : Array.isArray(reply.data) ? reply.data : [];
  return list.filter((p): p is AnsweredPoint => !!p && typeof p === 'object');
}

export async function searchSerial(ranges: readonly RequestRange[], rtuConfig: unknown, portIndex: number, deps: SearchDeps): Promise<SearchOutcome> {
  try {
    if (deps.isDesktop) {
      await deps.stopEngine().catch(() => undefined);
      await deps.sleep(kSerialSettleMs);
    }
    const record = chosenRecord(rtuConfig, portIndex);
    if (!record || text(record.port, '') === '') return { kind: 'noRtuConfig' };
    const port = text(record.port, 'COM1');
    const rows: FoundPoint[] = [];
    const failures: ChunkFailure[] = [];
    for (const range of ranges) {
      for (const chunk of chunksOf(range)) {
        try {
          const reply = await deps.discoverSerial({
            commType: 'rtu',
            port,
            baudRate: integer(record.baudRate, 9600),
            dataBits: integer(record.dataBits, 8),
            stopBits: integer(record.stopBits, 1),
            parity: text(record.parity, 'none'),
            slaveId: integer(record.slaveId, 1),
            fc: range.fc,
            offset: chunk.offset,
            length: chunk.length,
          });
          const points = reply?.success ? pointsOf(reply) : [];
          if (points.length === 0) failures.push(chunkFailure(chunk, reply?.success ? undefined : reply?.message));
          for (const p of points) {
            const row = pointOfChunk(p, chunk, port);
            if (row) rows.push(row);
          }
        } catch (error) {
          failures.push(chunkFailure(chunk, messageOf(error) || '응답 오류'));
        }
      }
    }
    return { kind: 'done', rows, failures, endpoint: { id: port, keyPort: port, commPort: port } };
  } catch (error) {
    return { kind: 'failed', message: messageOf(error) };
  } finally {
    // The window's own rule, whatever the outcome: never a start where it keeps the engine stopped.
    if (deps.isDesktop) {
      const rule = deps.engineRule();
      if (rule === 'start') await deps.startEngine().catch(() => undefined);
      else if (rule === 'stop') await deps.stopEngine().catch(() => undefined);
    }
  }
}

// A TCP record as discovery searches it (defaults 127.0.0.1 and 502).
export function networkEndpoint(record: CommRecord | undefined): Endpoint {
  const ip = text(record?.ip, '127.0.0.1');
  const port = String(integer(record?.port, 502));
  return { id: ip, keyPort: port, commPort: `${ip}:${port}` };
}

export async function searchNetwork(ranges: readonly RequestRange[], commType: string, portIndex: number, deps: SearchDeps): Promise<SearchOutcome> {
  try {
    const configs = await deps.readConfigs(kConfigsTimeoutMs);
    const record = chosenRecord(configs.tcpConfig, portIndex) ?? {};
    const endpoint = networkEndpoint(record);
    const ip = endpoint.id;
    const port = Number(endpoint.keyPort);
    const slaveId = integer(record.slaveId, 1);
    const rows: FoundPoint[] = [];
    const failures: ChunkFailure[] = [];
    for (const range of ranges) {
      for (const chunk of chunksOf(range)) {
        try {
          const reply = await deps.discover(
            { ip, port, slaveId, macAddress: record.macAddress ?? '', fc: range.fc, offset: chunk.offset, length: chunk.length, commType },
            kChunkTimeoutMs,
          );
          const points = reply?.status === 'success' ? pointsOf(reply) : [];
          if (points.length === 0) failures.push(chunkFailure(chunk, reply?.status === 'success' ? undefined : reply?.message));
          for (const p of points) {
            const row = pointOfChunk(p, chunk, String(port));
            if (row) rows.push(row);
          }
        } catch (error) {
          failures.push(chunkFailure(chunk, messageOf(error)));
        }
      }
    }
    return { kind: 'done', rows, failures, endpoint };
  } catch (error) {
    return { kind: 'failed', message: messageOf(error) };
  }
}

export async function searchRest(nodeKind: string | undefined, deps: SearchDeps): Promise<SearchOutcome> {
  let record: CommRecord | undefined;
  try {
    const configs = await deps.readConfigs(kConfigsTimeoutMs);
    record = chosenRecord(configs.restapiConfig, 0);
  } catch (error) {
    return { kind: 'restError', message: messageOf(error) };
  }
  if (!record || text(record.endpointUrl, '') === '') return { kind: 'noRestConfig' };
  try {
    const ip = { ...record, param: restParam(typeof record.param === 'string' ? record.param : undefined, nodeKind) };
    const reply = await deps.discover({ ip, commType: 'restapi' }, kRestTimeoutMs);
    if (reply?.status !== 'success') return { kind: 'restRefused', message: text(reply?.message, '') };
    const url = text(record.endpointUrl, '');
    return { kind: 'done', rows: restPoints(pointsOf(reply)), failures: [], endpoint: { id: url, keyPort: '', commPort: '' } };
  } catch (error) {
    return { kind: 'restError', message: messageOf(error) };
  }
}
