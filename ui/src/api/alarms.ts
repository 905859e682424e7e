// The alarm room: the history commands of the desktop shell, the acknowledgement routes that
// store a browser's acknowledgements, the alarm window, the user setting that names the rules,
// and the push relay of the mobile server.
import { http as platformHttp, type StatusReply } from '../platform/http';
import { invoke as platformInvoke, on as platformOn } from '../platform/invoke';
import { ShellEvent } from '../platform/windowEvents';

export type Invoke = <T = unknown>(command: string, ...args: unknown[]) => Promise<T>;
export interface AlarmHttp {
  post<T = StatusReply>(path: string, body: unknown): Promise<T>;
}

export const kAlarmAckRoute = '/alarm-history/ack';
export const kAlarmAckAllRoute = '/alarm-history/ack-all';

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

const text = (v: unknown) => (typeof v === 'string' ? v : '');

export function historyEntry(v: unknown): AlarmHistoryEntry {
  const r = v && typeof v === 'object' ? (v as Record<string, unknown>) : {};
  return {
    id: typeof r.id === 'number' ? r.id : 0,
    start_time: text(r.start_time),
    end_time: text(r.end_time),
    tag_id: text(r.tag_id),
    message: text(r.message),
    priority: text(r.priority),
    status: text(r.status),
    ack: r.ack === true,
  };
}

export function alarmsApi(invoke: Invoke = platformInvoke, http: AlarmHttp = platformHttp) {
  return {
    historyLogs: async (limit = 1000, offset = 0) => {
      const rows = await invoke<unknown>('get_alarm_history_logs', { limit, offset });
      return Array.isArray(rows) ? rows.map(historyEntry) : [];
    },
    insertHistory: (tagId: string, message: string, priority: string) =>
      invoke('insert_alarm_history_log', { tagId, message, priority, status: 'Active' }),
    clearHistory: (tagId: string) => invoke('update_alarm_clear_time', { tagId }),
    ackRow: (id: number) => invoke('ack_alarm', { id }),
    ackAllRows: () => invoke('ack_all_alarms', {}),
    // Without the shell: the same acknowledgements over HTTP; a tag is named by its id or name.
    ackRowOverHttp: (id: number) => http.post(kAlarmAckRoute, { id }),
    ackTagOverHttp: (tagId: string) => http.post(kAlarmAckRoute, { tagId }),
    ackAllOverHttp: () => http.post(kAlarmAckAllRoute, {}),
    openAlarmWindow: () => invoke('open-alarm-window'),
    userSetting: (key: string) => invoke<unknown>('get_user_settings', { key }),
    onBackendAlarms: (handler: (payload: unknown) => void) => platformOn(ShellEvent.BackendAlarmsUpdated, (p) => handler(p)),
  };
}

export type AlarmsApi = ReturnType<typeof alarmsApi>;

// The relay is an installation's own address; it is sent the alarm and nothing of the session.
export async function postAlarmPush(url: string, body: unknown): Promise<void> {
  await fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
}
