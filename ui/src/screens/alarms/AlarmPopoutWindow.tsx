// The pop-out alarm window "popout_alarm": the live event log of its own alarm manager (desktop
// feed only, no notifications) and the alarm rows of the database. It writes nothing: its
// acknowledgements reach the main window through the shared storage keys.
import { useLayoutEffect, useRef, useState } from 'react';

import { alarmsApi } from '../../api/alarms';
import { closeWindow } from '../../api/system';
import { useI18n } from '../../i18n/I18nProvider';
import { on } from '../../platform/invoke';
import { readLocal } from '../../platform/storage';
import { StorageKey } from '../../platform/storageKeys';
import { ShellEvent } from '../../platform/windowEvents';
import { applyTheme } from '../../settings/useSettingsStore';
import { AlarmEventTable } from './AlarmEventTable';
import type { AlarmEvent } from './rules/activeAlarms';
import type { PolledTags } from './rules/browserCheck';
import { dbRowsAsEvents, ruleNames } from './rules/historyView';
import { useAlarmManager } from './useAlarmManager';
import './alarms.css';

const kNoRules: never[] = [];

function usePopoutFrame(): void {
  useLayoutEffect(() => {
    const apply = () => applyTheme(readLocal(StorageKey.theme) || 'dark');
    apply();
    window.addEventListener('storage', apply);
    return () => window.removeEventListener('storage', apply);
  }, []);
  useLayoutEffect(() => on(ShellEvent.LogoutBroadcast, () => void closeWindow().catch(() => undefined)), []);
}

export function AlarmPopoutWindow() {
  const { t } = useI18n();
  usePopoutFrame();
  const api = useRef(alarmsApi()).current;
  const noTags = useRef<PolledTags | null>(null);
  const manager = useAlarmManager(noTags, kNoRules, null, true, { isMainWindow: false });
  const [tab, setTab] = useState<'current' | 'db'>('current');
  const [dbRows, setDbRows] = useState<AlarmEvent[] | null>(null);

  const openDb = async () => {
    setTab('db');
    setDbRows(null);
    let names = new Map<string, string>();
    try {
      names = ruleNames(await api.userSetting('scada_alarms'));
    } catch (error) {
      console.error('[alarms] get_user_settings', error);
    }
    try {
      setDbRows(dbRowsAsEvents(await api.historyLogs(1000, 0), names));
    } catch (error) {
      console.error('[alarms] get_alarm_history_logs', error);
      setDbRows([]);
    }
  };

  return (
    <div className="tv-alarm-popout" data-view="alarm" data-testid="alarm-popout">
      <div className="tv-alarm-popout-title">{t('alarms.popout.title')}</div>
      <div className="tv-alarm-popout-tabs">
        <button type="button" className={`tv-alarm-popout-tab${tab === 'current' ? ' on' : ''}`} data-testid="alarm-tab-current" onClick={() => setTab('current')}>
          {t('alarms.popout.current')}
        </button>
        <button type="button" className={`tv-alarm-popout-tab${tab === 'db' ? ' on' : ''}`} data-testid="alarm-tab-db" onClick={() => void openDb()}>
          {t('alarms.popout.db')}
        </button>
      </div>
      <div className="tv-alarm-popout-body">
        {tab === 'current' && (
          <AlarmEventTable
            rows={manager.alarmHistory}
            emptyKey="alarms.popout.emptyCurrent"
            onAck={manager.ackAlarm}
            footer={() => (
              <div className="tv-alarm-footer">
                <button type="button" className="tv-btn" title={t('alarms.popout.clearLogTip')} onClick={() => manager.setAlarmHistory([])}>
                  {t('alarms.popout.clearLog')}
                </button>
                <button
                  type="button"
                  className="tv-btn tv-btn-primary"
                  data-testid="alarm-popout-ack-all"
                  onClick={() => {
                    manager.ackAllAlarms();
                    void closeWindow().catch(() => undefined);
                  }}
                >
                  {t('alarms.history.ackAll')}
                </button>
              </div>
            )}
          />
        )}
        {tab === 'db' && dbRows === null && <div className="tv-empty">{t('alarms.popout.loading')}</div>}
        {tab === 'db' && dbRows !== null && (
          <AlarmEventTable
            rows={dbRows}
            withClearedTime
            emptyKey="alarms.popout.emptyDb"
            onAck={(id) => {
              manager.ackAlarm(id);
              setDbRows((rows) => rows && rows.map((r) => (r.id === id ? { ...r, acknowledged: true } : r)));
            }}
          />
        )}
      </div>
    </div>
  );
}
