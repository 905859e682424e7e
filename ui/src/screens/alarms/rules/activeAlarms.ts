// The active alarm list and the alarm event log of a window: the merge of a new list, the
// notifications it calls for, acknowledgements, and the communication alarm.
import { fill } from '../../../i18n/translate';
import { levelOf, type AlarmLevel } from './alarmRule';
import { localStamp, localTimeOfDay, rowStartMs } from './alarmTime';

export const kCommFailId = '__COMM_FAIL__';
export const kEventLogSize = 200;

export interface ActiveAlarm {
  id: string;
  time: string;
  tag: string;
  msg: string;
  level: AlarmLevel | string;
  ack: boolean;
  _originalName?: string;
  _condition?: string;
  _currentValue?: unknown;
  _severity?: string;
  _sound?: string | null;
  _customSoundData?: string;
  _soundDuration?: number | null;
  // Local time of day for display, filled when the record becomes active.
  _localTime?: string;
  // The moment, in milliseconds, the record says it was raised (the feed's time, the check's).
  _at?: number;
}

type Texts = (key: string) => string;

export interface AlarmEvent {
  id: string;
  originalAlarmId: string;
  timestamp: string;
  severity: string;
  alarmName: string;
  tagName: string;
  message: string;
  acknowledged: boolean;
  isClearEvent: boolean;
  clearedTime?: string;
}

export interface CommInput {
  connected: boolean;
  fail_count: number;
  error?: string;
  protocol?: string;
}

export function commAlarm(comm: CommInput | null | undefined, time: string, t: Texts): ActiveAlarm | null {
  if (!comm || comm.connected || !(comm.fail_count > 2)) return null;
  return {
    id: kCommFailId,
    time,
    tag: 'SYSTEM',
    msg: comm.error || t('alarms.comm.message'),
    level: 'Critical',
    ack: false,
    _originalName: t('alarms.comm.name'),
    _condition: fill(t('alarms.comm.condition'), { count: comm.fail_count }),
    _currentValue: comm.protocol ? comm.protocol.toUpperCase() : 'N/A',
    _severity: '위험',
    _sound: 'none',
    _soundDuration: 3,
  };
}

export function sameIds(a: readonly ActiveAlarm[], b: readonly ActiveAlarm[]): boolean {
  return a.length === b.length && a.every((x, i) => x.id === b[i]!.id);
}

export interface MergeContext {
  now: number;
  // Local date and time text of `now` for the event log.
  stamp: string;
  t: Texts;
  // Tags acknowledged in the database before the window opened (desktop feed only); a tag is
  // taken out once used.
  preAcked?: Set<string>;
  // The start of each tag's open history row, in milliseconds, for the alarms already active
  // when the window opened (desktop feed only): those show when they began, not when this
  // window first saw them.
  since?: ReadonlyMap<string, number>;
}

export interface MergeResult {
  active: ActiveAlarm[];
  events: AlarmEvent[];
  raised: ActiveAlarm[];
  cleared: ActiveAlarm[];
}

// null: the same ids in the same order, nothing changes.
export function mergeAlarms(current: readonly ActiveAlarm[], incoming: readonly ActiveAlarm[], c: MergeContext): MergeResult | null {
  if (sameIds(current, incoming)) return null;
  const before = new Map(current.map((a) => [a.id, a]));
  const events: AlarmEvent[] = [];
  const raised: ActiveAlarm[] = [];
  const active = incoming.map((a) => {
    const old = before.get(a.id);
    if (old) return { ...a, time: old.time, ack: old.ack, _localTime: old._localTime ?? a._localTime, ...(old._at !== undefined ? { _at: old._at } : {}) };
    let ack = false;
    if (c.preAcked?.has(a.tag)) {
      ack = true;
      c.preAcked.delete(a.tag);
    }
    // The banner and the event log show one moment for one alarm.
    const at = c.since?.get(a.tag) ?? a._at;
    const record = at === undefined ? { ...a, ack } : { ...a, ack, _at: at, _localTime: localTimeOfDay(new Date(at)) };
    raised.push(record);
    events.push({
      id: `${a.id}_${c.now}`,
      originalAlarmId: a.id,
      timestamp: at === undefined ? c.stamp : localStamp(new Date(at)),
      severity: a._severity || '경고',
      alarmName: a._originalName || c.t('alarms.event.alarm'),
      tagName: a.tag,
      message: a.msg,
      acknowledged: false,
      isClearEvent: false,
    });
    return record;
  });
  const now = new Set(incoming.map((a) => a.id));
  const cleared = current.filter((a) => !now.has(a.id));
  for (const a of cleared) {
    events.push({
      id: `${a.id}_clear_${c.now}`,
      originalAlarmId: a.id,
      timestamp: c.stamp,
      severity: '해지',
      alarmName: a._originalName || c.t('alarms.event.alarm'),
      tagName: a.tag,
      message: fill(c.t('alarms.event.clearedMessage'), { msg: a.msg }),
      acknowledged: true,
      isClearEvent: true,
    });
  }
  return { active, events, raised, cleared };
}

export function prependEvents(log: readonly AlarmEvent[], events: readonly AlarmEvent[]): AlarmEvent[] {
  return [...events, ...log].slice(0, kEventLogSize);
}

export interface SoundCall {
  id: string;
  data?: string;
  seconds: number;
}
export interface ToastCall {
  type: 'error' | 'warning' | 'success';
  message: string;
  label: string;
  duration: number;
  // Names the toast so that it can be taken away again.
  key: string;
}
export interface Notification {
  stopSounds: boolean;
  sound: SoundCall | null;
  raisedToast: ToastCall | null;
  clearedToast: ToastCall | null;
  pushes: ActiveAlarm[];
  // Keys of the raised toasts whose alarm was acknowledged or cleared: they go.
  dismiss: string[];
}

export const alarmToastKey = (id: string) => `alarm:${id}`;

export function notificationsFor(before: readonly ActiveAlarm[], after: readonly ActiveAlarm[], disabled: boolean, t: Texts): Notification {
  const was = new Map(before.map((a) => [a.id, a]));
  const is = new Set(after.map((a) => a.id));
  const raised = after.filter((a) => !was.has(a.id));
  const cleared = before.filter((a) => !is.has(a.id));
  const acked = after.filter((a) => a.ack && was.has(a.id) && !was.get(a.id)!.ack);
  const out: Notification = {
    stopSounds: cleared.length > 0 || acked.length > 0,
    sound: null,
    raisedToast: null,
    clearedToast: null,
    pushes: [],
    dismiss: [...acked, ...cleared].map((a) => alarmToastKey(a.id)),
  };
  if (disabled) return out;
  if (raised.length > 0) {
    const first = raised.find((a) => a._severity === '위험') ?? raised[0]!;
    if (first._sound) {
      out.sound = {
        id: first._sound,
        ...(first._customSoundData ? { data: first._customSoundData } : {}),
        seconds: typeof first._soundDuration === 'number' ? first._soundDuration : 3,
      };
    }
    const danger = first._severity === '위험';
    out.raisedToast = {
      type: danger ? 'error' : 'warning',
      label: t(danger ? 'alarms.toast.dangerLabel' : 'alarms.toast.warningLabel'),
      message: fill(t('alarms.toast.raised'), { text: first.msg || first._originalName || t('alarms.toast.newAlarm') }),
      duration: 0,
      key: alarmToastKey(first.id),
    };
    out.pushes = raised.filter((a) => a._severity === '위험' || a._severity === '경고');
  }
  if (cleared.length > 0) {
    const first = cleared[0]!;
    out.clearedToast = {
      type: 'success',
      label: t('alarms.toast.clearedLabel'),
      message: fill(t('alarms.toast.cleared'), { text: first.msg || first._originalName || t('alarms.event.alarm') }),
      duration: 4000,
      key: `${alarmToastKey(first.id)}:cleared`,
    };
  }
  return out;
}

export function pushBody(a: ActiveAlarm, topic: string) {
  return { topic, title: `🚨 [${a._severity}] ${a.tag}`, body: a.msg || a._originalName || '알람이 발생했습니다.', severity: a._severity };
}

// A database row id (a whole number, or decimal text of one); rule ids never are.
export function rowIdOf(id: unknown): number | null {
  if (typeof id === 'number') return Number.isSafeInteger(id) ? id : null;
  if (typeof id === 'string' && /^\d+$/.test(id)) {
    const n = Number(id);
    return Number.isSafeInteger(n) ? n : null;
  }
  return null;
}

export function ackOne(active: readonly ActiveAlarm[], log: readonly AlarmEvent[], id: string) {
  return {
    active: active.map((a) => (a.id === id ? { ...a, ack: true } : a)),
    log: log.map((e) => (e.originalAlarmId === id || e.id === id ? { ...e, acknowledged: true } : e)),
  };
}

export function ackEvery(active: readonly ActiveAlarm[], log: readonly AlarmEvent[]) {
  return { active: active.map((a) => ({ ...a, ack: true })), log: log.map((e) => ({ ...e, acknowledged: true })) };
}

// The tag of an acked alarm, for acknowledging its open rows in the database.
export function tagOfAlarm(active: readonly ActiveAlarm[], log: readonly AlarmEvent[], id: string): string | null {
  const a = active.find((x) => x.id === id);
  if (a) return a.tag;
  const e = log.find((x) => x.originalAlarmId === id || x.id === id);
  return e ? e.tagName : null;
}

export interface HistoryRow {
  id: number;
  start_time: string;
  end_time: string;
  tag_id: string;
  message: string;
  priority: string;
  status: string;
  ack: boolean;
}

// Open unacknowledged rows of a tag: the rows a live alarm's acknowledgement marks.
export function openRowsOfTag(rows: readonly HistoryRow[], tag: string): number[] {
  return rows.filter((r) => r.tag_id === tag && r.status === 'Active' && !r.ack).map((r) => r.id);
}

export function preAckedTags(rows: readonly HistoryRow[]): Set<string> {
  return new Set(rows.filter((r) => r.status === 'Active' && r.ack).map((r) => r.tag_id));
}

// The latest start of each tag's open rows, in milliseconds.
export function openSince(rows: readonly HistoryRow[]): Map<string, number> {
  const since = new Map<string, number>();
  for (const r of rows) {
    if (r.status !== 'Active') continue;
    const at = rowStartMs(r.start_time);
    if (at !== undefined && at > (since.get(r.tag_id) ?? -Infinity)) since.set(r.tag_id, at);
  }
  return since;
}

export { levelOf };
