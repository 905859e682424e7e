// The history room: stored tag values by time, and the alarm history of the desktop window.
import { http, type StatusReply } from '../platform/http';
import { invoke } from '../platform/invoke';

// One stored time: {"time", "<tag id>": value, ...}.
export type HistoryPoint = Record<string, unknown> & { time?: unknown };

export interface AlarmHistoryEntry {
  id: number;
  start_time: string;
  end_time: string;
  tag_id: string;
  message: string;
  priority: string;
  status: string;
  ack: boolean;
}

// Bounds in the stored form ("YYYY-MM-DD HH:MM:SS", inclusive).
export async function getTagHistory(tagIds: readonly string[], start: string, end: string): Promise<HistoryPoint[]> {
  const query = new URLSearchParams({ tag_ids: tagIds.join(','), start, end });
  const reply = await http.get<StatusReply & { data?: unknown }>(`/tag-history?${query.toString()}`, { timeoutMs: 15000 });
  if (reply?.status !== 'success' || !Array.isArray(reply.data)) throw new Error(reply?.message ?? 'history not read');
  return reply.data as HistoryPoint[];
}

// One answer of the history route with a row limit per tag; null when the answer is not a
// success (the caller treats that as no data).
export async function getTagHistoryPage(tagIds: readonly string[], start: string, end: string, limit: number): Promise<HistoryPoint[] | null> {
  const query = new URLSearchParams({ tag_ids: tagIds.join(','), start, end, limit: String(limit) });
  const reply = await http.get<StatusReply & { data?: unknown }>(`/tag-history?${query.toString()}`, { timeoutMs: 30000 });
  if (reply?.status !== 'success' || !Array.isArray(reply.data)) return null;
  return reply.data as HistoryPoint[];
}

export const getAlarmHistoryLogs = (limit: number, offset: number) => invoke<AlarmHistoryEntry[]>('get_alarm_history_logs', { limit, offset });
