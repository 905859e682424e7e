// The energy room: the month's summary and its targets.
import { http as platformHttp, type StatusReply } from '../platform/http';

export const kBemsDashboardRoute = '/bems/dashboard';
export const kBemsSettingsRoute = '/bems/settings';

export interface HttpRoad {
  get<T = StatusReply>(path: string): Promise<T>;
  post<T = StatusReply>(path: string, body: unknown): Promise<T>;
}

export interface BemsTargets {
  target_power: number;
  target_cost: number;
}

export interface BemsApi {
  dashboard(): Promise<StatusReply & { data?: unknown }>;
  saveTargets(targets: BemsTargets): Promise<StatusReply>;
}

export function bemsApi(http: HttpRoad = platformHttp): BemsApi {
  return {
    dashboard: () => http.get<StatusReply & { data?: unknown }>(kBemsDashboardRoute),
    saveTargets: (targets) => http.post<StatusReply>(kBemsSettingsRoute, targets),
  };
}
