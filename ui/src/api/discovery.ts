// The discovery room: one read of a range on a serial line (desktop shell) or over the network,
// and the list a REST source gives, both answered as points.
import { http as platformHttp, type RequestOptions, type StatusReply } from '../platform/http';
import { invoke as platformInvoke } from '../platform/invoke';
import type { HttpRoad, InvokeFn } from './configs';

export const kDiscoverTagsRoute = '/discover-tags';
export const kRtuDiscoverCommand = 'modbus-rtu-discover-tags';

export interface DiscoveredPoint {
  address?: unknown;
  name?: unknown;
  value?: unknown;
  type?: unknown;
  [field: string]: unknown;
}

export interface DiscoverReply extends StatusReply {
  tags?: DiscoveredPoint[];
}

export interface SerialDiscoverReply {
  success?: boolean;
  message?: string;
  tags?: DiscoveredPoint[];
  data?: DiscoveredPoint[];
}

export interface DiscoveryApi {
  discover(body: Record<string, unknown>, options?: RequestOptions): Promise<DiscoverReply>;
  discoverSerial(params: Record<string, unknown>): Promise<SerialDiscoverReply>;
}

export function discoveryApi(http: HttpRoad = platformHttp, invoke: InvokeFn = platformInvoke): DiscoveryApi {
  return {
    discover: (body, options) => http.post<DiscoverReply>(kDiscoverTagsRoute, body, options),
    discoverSerial: async (params) => ((await invoke(kRtuDiscoverCommand, params)) ?? {}) as SerialDiscoverReply,
  };
}
