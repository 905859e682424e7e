// The explorer's choices and its Who-Is request: the adapters it offers, the one a scan goes
// through, the range and network filter as the back end reads them.
import { text, type CommRecord } from '../../../settings/comm/commState';
import { isEndpoint, kBacnetPort } from '../../../settings/comm/records';

export const kDefaultLow = '1000';
export const kDefaultHigh = '1030';
export const kAllNetworks = '*';
export const kMaxInstance = 4194303;
export const kLocalPort = 47808;
export const kAnyLocalIp = '0.0.0.0';
export const kStatusEveryMs = 1000;

export type BacnetProtocol = 'bacnet_ip' | 'bacnet_mstp';

export interface AdapterChoice {
  label: string;
  record: CommRecord;
}

// Each adapter once: BACnet/IP by address and port, MS/TP by its router's address.
export function adapterChoices(protocol: BacnetProtocol, bacnetIp: readonly CommRecord[], mstp: readonly CommRecord[]): AdapterChoice[] {
  const seen = new Set<string>();
  const out: AdapterChoice[] = [];
  if (protocol === 'bacnet_mstp') {
    for (const record of mstp) {
      const router = text(record.routerIp);
      if (router === '' || seen.has(router)) continue;
      seen.add(router);
      out.push({ label: `MS/TP Router: ${router}`, record });
    }
    return out;
  }
  for (const record of bacnetIp) {
    if (isEndpoint(record)) continue;
    const id = `${text(record.ip)}:${text(record.port)}`;
    if (seen.has(id)) continue;
    seen.add(id);
    out.push({ label: `BACnet IP: ${text(record.ip) || kAnyLocalIp}:${text(record.port) || kBacnetPort}`, record });
  }
  return out;
}

// The adapter a scan goes through; an MS/TP router takes the network number of the BACnet/IP
// adapter at its address.
export function scanAdapter(protocol: BacnetProtocol, choices: readonly AdapterChoice[], index: number, bacnetIp: readonly CommRecord[]): CommRecord | undefined {
  const chosen = (choices[index] ?? choices[0])?.record;
  if (!chosen || protocol !== 'bacnet_mstp') return chosen;
  const router = bacnetIp.find((r) => text(r.ip) !== '' && text(r.ip) === text(chosen.routerIp));
  return router ? { ...chosen, networkNumber: router.networkNumber } : chosen;
}

// An instance bound as typed, or nothing (no bound) when the field is empty or out of range.
export function instanceBound(typed: string): number | undefined {
  const trimmed = typed.trim();
  if (!/^\d+$/.test(trimmed)) return undefined;
  const n = Number(trimmed);
  return n <= kMaxInstance ? n : undefined;
}

export interface WhoIsInputs {
  low: string;
  high: string;
  network: string;
}

export function whoIsBody(protocol: BacnetProtocol, inputs: WhoIsInputs, adapter: CommRecord | undefined, localIp: string): Record<string, unknown> {
  const body: Record<string, unknown> = { commType: protocol };
  const low = instanceBound(inputs.low);
  const high = instanceBound(inputs.high);
  if (low !== undefined) body.low = low;
  if (high !== undefined) body.high = high;
  Object.assign(body, { config: adapter ?? {}, localIp, localPort: kLocalPort, targetNetwork: inputs.network });
  return body;
}
