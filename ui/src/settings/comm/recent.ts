// Values offered again as suggestions: addresses, ports, URLs and GET paths, never tokens.
import { text, type CommState } from './commState';

export const kRecentKeys = {
  ips: 'scada_recent_ips',
  ports: 'scada_recent_ports',
  urls: 'scada_recent_urls',
  params: 'scada_recent_params',
  bacnetIps: 'scada_recent_bacnet_ips',
} as const;
export const kRecentLimit = 10;

export type RecentLists = { ips: string[]; ports: string[]; urls: string[]; params: string[] };

export interface Storage {
  read(key: string): string | null;
  write(key: string, value: string): void;
}

export function readList(storage: Storage, key: string): string[] {
  try {
    const list = JSON.parse(storage.read(key) ?? '[]') as unknown;
    return Array.isArray(list) ? list.filter((v): v is string => typeof v === 'string') : [];
  } catch {
    return [];
  }
}

// A set in insertion order that keeps its last ten entries.
export function addRecent(list: readonly string[], values: readonly string[]): string[] {
  const out = [...list];
  for (const raw of values) {
    const v = raw.trim();
    if (v !== '' && !out.includes(v)) out.push(v);
  }
  return out.slice(-kRecentLimit);
}

export function recentValues(state: CommState): RecentLists {
  const nets = [...state.tcpConfig, ...state.bacnetIpConfig];
  return {
    ips: nets.map((r) => text(r.ip)),
    ports: nets.map((r) => text(r.port)),
    urls: state.restapiConfig.map((r) => text(r.endpointUrl)),
    params: state.restapiConfig.map((r) => text(r.param)),
  };
}

export function rememberRecent(storage: Storage, state: CommState): void {
  const values = recentValues(state);
  for (const name of ['ips', 'ports', 'urls', 'params'] as const) {
    const key = kRecentKeys[name];
    storage.write(key, JSON.stringify(addRecent(readList(storage, key), values[name])));
  }
}

// The BACnet address list is newest first.
export function rememberBacnetIp(list: readonly string[], ip: string): string[] {
  const v = ip.trim();
  if (v === '') return [...list];
  return [v, ...list.filter((x) => x !== v)].slice(0, kRecentLimit);
}
