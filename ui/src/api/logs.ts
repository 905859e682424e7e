// The audit log room: logins and logouts, control commands (the newest 500 of each).
import { http, type StatusReply } from '../platform/http';

export interface AccessEntry {
  id: number | string;
  timestamp: string;
  user_id: string;
  action: string;
  mode: string;
  isDesktop: boolean;
  clientId: string;
}

export interface ControlEntry {
  id: number | string;
  timestamp: string;
  user_id: string;
  tag_type: string;
  tag_id: string;
  prev_value: unknown;
  new_value: unknown;
  feedback: boolean;
}

async function logs<T>(path: string): Promise<T[]> {
  const reply = await http.get<StatusReply & { logs?: unknown }>(path, { timeoutMs: 10000 });
  if (reply?.status !== 'success' || !Array.isArray(reply.logs)) throw new Error(reply?.message ?? 'logs not read');
  return reply.logs as T[];
}

export const getAccessLogs = () => logs<AccessEntry>('/access-logs');
export const getControlLogs = () => logs<ControlEntry>('/control-logs');
