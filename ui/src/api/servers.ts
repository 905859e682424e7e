// The server room: the web server and the mobile server (status, start, stop, the mobile API
// token), the system password check, the local address, and the central site registry.
import { http, type StatusReply } from '../platform/http';
import { invoke } from '../platform/invoke';
import { kTagsRoute, type TagAnswer } from './tags';

export interface WebServerStatus extends StatusReply {
  isRunning?: boolean;
  port?: number;
  // The port it is bound to, while it runs.
  listeningPort?: number;
  allowControl?: boolean;
}

export interface MobileServerStatus extends StatusReply {
  isRunning?: boolean;
  host?: string;
  port?: number;
  connectedClients?: number;
  uptime?: number;
  totalRequests?: number;
}

export interface MobileToken extends StatusReply {
  token?: string;
  tokenEnabled?: boolean;
  lanBypass?: boolean;
}

export const kMobilePort = 5002;

export const webServerStatus = () => http.get<WebServerStatus>('/web-server/status');
export const startWebServer = (port: number, allowControl: boolean) => http.post<WebServerStatus>('/web-server/start', { port, allowControl });
export const stopWebServer = () => http.post('/web-server/stop', {});

export const mobileServerStatus = (timeoutMs?: number) =>
  http.get<MobileServerStatus>('/mobile-server/status', timeoutMs === undefined ? {} : { timeoutMs });
export const startMobileServer = (host: string) => http.post('/mobile-server/start', { port: kMobilePort, host });
export const stopMobileServer = () => http.post('/mobile-server/stop', {});
export const mobileToken = () => http.get<MobileToken>('/mobile-server/token');
export const reissueMobileToken = () => http.post<MobileToken>('/mobile-server/token', {});
export const putTokenSettings = (lanBypass: boolean) => http.put('/mobile-server/token-settings', { lanBypass });

export const verifySystemPassword = (password: string) =>
  http.post<StatusReply & { valid?: boolean }>('/auth/verify-system-password', { password });

// The list as the mobile API serves it (GET /api/tags), which the start check reads.
export const servedTagList = () => http.get<TagAnswer>(kTagsRoute);

export const localIp = () => invoke<string>('get_local_ip');

// The central registry's site id for a tunnel address (an installation's outside service).
export type SiteLookup = { kind: 'found'; id: string } | { kind: 'none' } | { kind: 'notFound' } | { kind: 'serverError'; status: number } | { kind: 'unreachable'; message: string };

export async function lookUpSite(registryBase: string, tunnelAddress: string, timeoutMs = 10_000): Promise<SiteLookup> {
  let reply: Response;
  try {
    const url = `${registryBase.replace(/\/+$/, '')}/api/site?tunnelUrl=${encodeURIComponent(tunnelAddress)}`;
    reply = await fetch(url, { signal: AbortSignal.timeout(timeoutMs) });
  } catch (error) {
    return { kind: 'unreachable', message: error instanceof Error ? error.message : String(error) };
  }
  if (reply.status === 404) return { kind: 'notFound' };
  if (!reply.ok) return { kind: 'serverError', status: reply.status };
  try {
    const body = (await reply.json()) as { id?: unknown };
    const id = body?.id;
    return id === undefined || id === null || id === '' ? { kind: 'none' } : { kind: 'found', id: String(id) };
  } catch {
    return { kind: 'none' };
  }
}
