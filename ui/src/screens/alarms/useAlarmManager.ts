// A window's alarm manager: the active list and the event log, fed by the engine's event in the
// desktop window and by the browser's own display check elsewhere; notifications, sounds and
// acknowledgements that cross windows through storage events. The engine writes and ends the
// rows of the alarms it raises; the desktop main window writes the communication alarm's row
// and its end, and pushes. Acknowledgements are stored by the desktop main window through the
// shell and by a browser page, where they were made, over HTTP.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type MutableRefObject } from 'react';

import { alarmsApi, postAlarmPush, type AlarmsApi } from '../../api/alarms';
import { useI18n } from '../../i18n/I18nProvider';
import { isDesktop } from '../../platform/desktop';
import { readLocal, writeLocal } from '../../platform/storage';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { playAlarmSound, stopAlarmSounds } from './alarmSounds';
import {
  ackEvery,
  ackOne,
  commAlarm,
  kCommFailId,
  mergeAlarms,
  notificationsFor,
  openRowsOfTag,
  openSince,
  preAckedTags,
  prependEvents,
  pushBody,
  rowIdOf,
  tagOfAlarm,
  type ActiveAlarm,
  type AlarmEvent,
  type CommInput,
} from './rules/activeAlarms';
import type { AlarmRule } from './rules/alarmRule';
import { localStamp, localTimeOfDay, timeOfDayToDate } from './rules/alarmTime';
import { checkRules, hasTagsAndRules, type PolledTags } from './rules/browserCheck';

export const kAckAlarmKey = 'scada_ack_alarm';
export const kAckAllAlarmsKey = 'scada_ack_all_alarms';
const kBrowserCheckMs = 5000;

export interface AlarmManagerOptions {
  // The desktop main window alone writes history rows and pushes.
  isMainWindow: boolean;
  api?: AlarmsApi;
  desktop?: boolean;
}

const logFailure = (what: string) => (error: unknown) => console.error(`[alarms] ${what}`, error);

// The engine's times are local already.
function feedRecords(payload: unknown, now: Date): ActiveAlarm[] {
  if (!Array.isArray(payload)) return [];
  return payload
    .filter((a): a is Record<string, unknown> => !!a && typeof a === 'object' && typeof (a as { id?: unknown }).id === 'string')
    .map((a) => {
      const time = typeof a.time === 'string' ? a.time : '';
      const at = timeOfDayToDate(time, now);
      return {
        ...(a as unknown as ActiveAlarm),
        time,
        tag: typeof a.tag === 'string' ? a.tag : '',
        msg: typeof a.msg === 'string' ? a.msg : '',
        ack: false,
        _localTime: time,
        ...(at ? { _at: at.getTime() } : {}),
      };
    });
}

export function useAlarmManager(
  tagsRef: MutableRefObject<PolledTags | null>,
  alarms: readonly AlarmRule[],
  commInput: CommInput | null,
  disableNotification: boolean,
  options: AlarmManagerOptions,
) {
  const api = useRef(options.api ?? alarmsApi()).current;
  const desktop = options.desktop ?? isDesktop;
  const writes = desktop && options.isMainWindow;
  const [activeAlarms, setActive] = useState<ActiveAlarm[]>([]);
  const [alarmHistory, setAlarmHistory] = useState<AlarmEvent[]>([]);
  const activeRef = useRef<ActiveAlarm[]>([]);
  const logRef = useRef<AlarmEvent[]>([]);
  const preAcked = useRef(new Set<string>());
  const comm = useRef(commInput);
  comm.current = commInput;
  const rules = useRef(alarms);
  rules.current = alarms;
  const quiet = useRef(disableNotification);
  quiet.current = disableNotification;
  const { t: translate } = useI18n();
  const texts = useRef(translate);
  texts.current = translate;
  const t = useCallback((key: string) => texts.current(key), []);
  // The alarms already active when the window opened begin at their open rows' start (desktop).
  const since = useRef<Map<string, number> | undefined>(undefined);

  const setActiveAlarms = useCallback((next: ActiveAlarm[]) => {
    activeRef.current = next;
    setActive(next);
  }, []);
  const setLog = useCallback((next: AlarmEvent[]) => {
    logRef.current = next;
    setAlarmHistory(next);
  }, []);

  const notify = useCallback(
    (before: ActiveAlarm[], after: ActiveAlarm[]) => {
      const n = notificationsFor(before, after, quiet.current, t);
      if (n.stopSounds) stopAlarmSounds();
      for (const key of n.dismiss) dispatchWindowEvent(WindowEvent.DismissToast, { key });
      if (n.sound) playAlarmSound(n.sound.id, n.sound.data, n.sound.seconds);
      for (const toast of [n.raisedToast, n.clearedToast]) if (toast) dispatchWindowEvent(WindowEvent.ShowToast, toast);
      if (!writes || n.pushes.length === 0) return;
      const url = readLocal('scada_push_relay_url');
      const topic = readLocal('scada_push_topic');
      if (readLocal('scada_mobile_server_running') !== 'true' || !url || !topic) return;
      for (const a of n.pushes) postAlarmPush(url, pushBody(a, topic)).catch(() => undefined);
    },
    [t, writes],
  );

  const apply = useCallback(
    (incoming: ActiveAlarm[], fromFeed: boolean) => {
      const now = Date.now();
      const result = mergeAlarms(activeRef.current, incoming, {
        now,
        stamp: localStamp(new Date(now)),
        t,
        ...(fromFeed ? { preAcked: preAcked.current, ...(since.current ? { since: since.current } : {}) } : {}),
      });
      if (fromFeed) since.current = undefined;
      if (!result) return;
      const before = activeRef.current;
      setActiveAlarms(result.active);
      setLog(prependEvents(logRef.current, result.events));
      if (writes) {
        for (const a of result.raised)
          if (a.id === kCommFailId) api.insertHistory(a.tag, a.msg, a._severity || '경고').catch(logFailure('insert_alarm_history_log'));
        for (const a of result.cleared)
          if (a.id === kCommFailId) api.clearHistory(a.tag).catch(logFailure('update_alarm_clear_time'));
      }
      notify(before, result.active);
    },
    [api, notify, setActiveAlarms, setLog, t, writes],
  );

  // Desktop: the engine's feed, after the rows acknowledged before this window opened.
  useEffect(() => {
    if (!desktop) return;
    let live = true;
    let stop: (() => void) | undefined;
    api
      .historyLogs(1000, 0)
      .then((rows) => {
        preAcked.current = preAckedTags(rows);
        since.current = openSince(rows);
      }, logFailure('get_alarm_history_logs'))
      .finally(() => {
        if (!live) return;
        stop = api.onBackendAlarms((payload) => {
          const now = new Date();
          const list = feedRecords(payload, now);
          const c = commAlarm(comm.current, localTimeOfDay(now), t);
          if (c) list.push({ ...c, _localTime: c.time, _at: now.getTime() });
          apply(list, true);
        });
      });
    return () => {
      live = false;
      stop?.();
    };
  }, [api, apply, desktop, t]);

  // Browser: its own check of the rules, for display only.
  useEffect(() => {
    if (desktop) return;
    const check = () => {
      const now = new Date();
      const time = localTimeOfDay(now);
      const at = now.getTime();
      const list = checkRules(tagsRef.current, rules.current, time).map((a) => ({ ...a, _localTime: time, _at: at }));
      // Without tags or rules the list is empty, the communication alarm included.
      const c = hasTagsAndRules(tagsRef.current, rules.current) ? commAlarm(comm.current, time, t) : null;
      if (c) list.push({ ...c, _localTime: time, _at: at });
      apply(list, false);
    };
    check();
    // A new answer of the poller is checked when it lands, not at the next tick.
    const unsubscribe = liveValues.subscribe(check);
    const timer = setInterval(check, kBrowserCheckMs);
    return () => {
      unsubscribe();
      clearInterval(timer);
    };
  }, [apply, desktop, t, tagsRef]);

  // The database side of an acknowledgement: in the desktop main window through the shell (for
  // whichever window made it), in a browser over HTTP by the page that made it. A row id is acked
  // as it is; a live alarm acks its tag's open unacknowledged rows.
  const ackRows = useCallback(
    (id: string, tag: string | null, madeHere: boolean) => {
      const row = rowIdOf(id);
      if (!desktop) {
        if (!madeHere) return;
        if (row !== null) api.ackRowOverHttp(row).catch(logFailure('ack'));
        else if (tag) api.ackTagOverHttp(tag).catch(logFailure('ack'));
        return;
      }
      if (!writes) return;
      if (row !== null) {
        api.ackRow(row).catch(logFailure('ack_alarm'));
        return;
      }
      if (!tag) return;
      api
        .historyLogs(1000, 0)
        .then((rows) => Promise.all(openRowsOfTag(rows, tag).map((r) => api.ackRow(r))))
        .catch(logFailure('ack_alarm'));
    },
    [api, desktop, writes],
  );

  const applyAck = useCallback(
    (id: string, madeHere: boolean) => {
      const before = activeRef.current;
      const tag = tagOfAlarm(before, logRef.current, id);
      const next = ackOne(before, logRef.current, id);
      setActiveAlarms(next.active);
      setLog(next.log);
      notify(before, next.active);
      ackRows(id, tag, madeHere);
    },
    [ackRows, notify, setActiveAlarms, setLog],
  );

  const applyAckAll = useCallback(
    (madeHere: boolean) => {
      const before = activeRef.current;
      const next = ackEvery(before, logRef.current);
      setActiveAlarms(next.active);
      setLog(next.log);
      notify(before, next.active);
      if (writes) api.ackAllRows().catch(logFailure('ack_all_alarms'));
      else if (!desktop && madeHere) api.ackAllOverHttp().catch(logFailure('ack-all'));
    },
    [api, desktop, notify, setActiveAlarms, setLog, writes],
  );

  const ackAlarm = useCallback(
    (id: string | number) => {
      const key = String(id);
      writeLocal(kAckAlarmKey, JSON.stringify({ id: key, ts: Date.now() }));
      applyAck(key, true);
    },
    [applyAck],
  );

  const ackAllAlarms = useCallback(() => {
    writeLocal(kAckAllAlarmsKey, String(Date.now()));
    applyAckAll(true);
  }, [applyAckAll]);

  // Another window of this origin acknowledged.
  useLayoutEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key === kAckAlarmKey && event.newValue) {
        try {
          const value = JSON.parse(event.newValue) as { id?: unknown };
          if (typeof value.id === 'string' || typeof value.id === 'number') applyAck(String(value.id), false);
        } catch {
          // not an acknowledgement
        }
      } else if (event.key === kAckAllAlarmsKey && event.newValue) applyAckAll(false);
    };
    window.addEventListener('storage', onStorage);
    return () => window.removeEventListener('storage', onStorage);
  }, [applyAck, applyAckAll]);

  return { activeAlarms, setActiveAlarms, alarmHistory, setAlarmHistory: setLog, ackAlarm, ackAllAlarms };
}
