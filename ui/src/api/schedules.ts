// The schedule room: the stored weekly schedules the back end's schedule engine drives tags with.
import { http as platformHttp, type StatusReply } from '../platform/http';
import type { HttpRoad } from './configs';

export const kSchedulesRoute = '/schedules';
export const kScheduleRoute = '/schedule';

export interface StoredSchedule {
  id: string;
  data: unknown;
  enabled?: boolean;
}

export interface SchedulesReply extends StatusReply {
  schedules?: StoredSchedule[];
}

export interface ScheduleReply extends StatusReply {
  schedule?: { id?: string; data?: unknown; enabled?: boolean };
}

export interface ScheduleHttp extends HttpRoad {
  delete<T = StatusReply>(path: string): Promise<T>;
}

export interface SchedulesApi {
  list(): Promise<SchedulesReply>;
  get(id: string): Promise<ScheduleReply>;
  save(record: { id: string; data: unknown; enabled: boolean }): Promise<StatusReply>;
  remove(id: string): Promise<StatusReply>;
}

export function schedulesApi(http: ScheduleHttp = platformHttp): SchedulesApi {
  return {
    list: () => http.get<SchedulesReply>(kSchedulesRoute),
    get: (id) => http.get<ScheduleReply>(`${kScheduleRoute}/${encodeURIComponent(id)}`),
    save: (record) => http.post<StatusReply>(kScheduleRoute, record),
    remove: (id) => http.delete<StatusReply>(`${kScheduleRoute}/${encodeURIComponent(id)}`),
  };
}
