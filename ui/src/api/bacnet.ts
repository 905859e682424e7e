// The BACnet room of the back end: the Who-Is scan (start, status, stop) and the object scan of
// one device.
import { http as platformHttp, type RequestOptions, type StatusReply } from '../platform/http';

export const kWhoIsStartRoute = '/bacnet/whois/start';
export const kWhoIsStatusRoute = '/bacnet/whois/status';
export const kWhoIsStopRoute = '/bacnet/whois/stop';
export const kScanDeviceRoute = '/bacnet/scan-device';

// A device that answered the Who-Is.
export interface BacnetDevice {
  instanceId: number | string;
  ip?: string;
  maxApdu?: number;
  vendorId?: number;
  network?: number | string;
  mac?: string;
}

export interface WhoIsStatusReply extends StatusReply {
  isRunning?: boolean;
  devices?: BacnetDevice[];
}

// One object of a scanned device.
export interface ScannedPoint {
  key?: string;
  name?: string;
  type?: string;
  address?: string;
  value?: unknown;
  [field: string]: unknown;
}

export interface ScanDeviceReply extends StatusReply {
  points?: ScannedPoint[];
}

type Roads = {
  get<T = StatusReply>(path: string, options?: RequestOptions): Promise<T>;
  post<T = StatusReply>(path: string, body: unknown, options?: RequestOptions): Promise<T>;
};

export interface BacnetApi {
  startWhoIs(body: Record<string, unknown>): Promise<StatusReply>;
  whoIsStatus(): Promise<WhoIsStatusReply>;
  stopWhoIs(): Promise<StatusReply>;
  scanDevice(body: Record<string, unknown>, signal?: AbortSignal): Promise<ScanDeviceReply>;
}

export function bacnetApi(http: Roads = platformHttp): BacnetApi {
  return {
    startWhoIs: (body) => http.post<StatusReply>(kWhoIsStartRoute, body),
    whoIsStatus: () => http.get<WhoIsStatusReply>(kWhoIsStatusRoute),
    stopWhoIs: () => http.post<StatusReply>(kWhoIsStopRoute, {}),
    scanDevice: (body, signal) => http.post<ScanDeviceReply>(kScanDeviceRoute, body, { signal }),
  };
}
