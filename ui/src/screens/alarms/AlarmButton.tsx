// The alarm button "알람경보" of the page's title bar: it pulses while an alarm is unacknowledged
// and opens the alarm window (desktop) or the history (browser).
import { Bell } from 'lucide-react';

import { alarmsApi } from '../../api/alarms';
import { useI18n } from '../../i18n/I18nProvider';
import { isDesktop } from '../../platform/desktop';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { useAlarmView } from './alarmStore';
import './alarms.css';

export function AlarmButton() {
  const { t } = useI18n();
  const unacked = useAlarmView((s) => s.active.filter((a) => !a.ack).length);
  return (
    <button
      type="button"
      className={`tv-alarm-button${unacked > 0 ? ' pulsing' : ''}`}
      data-testid="alarm-button"
      title={isDesktop ? t('alarms.button.title') : undefined}
      onClick={() => {
        if (isDesktop) void alarmsApi().openAlarmWindow().catch(() => undefined);
        else dispatchWindowEvent(WindowEvent.OpenAlarmHistory);
      }}
    >
      <Bell size={14} /> {t('alarms.button')}{unacked > 0 && <span className="tv-alarm-button-count">{unacked}</span>}
    </button>
  );
}
