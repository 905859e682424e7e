// The scrolling bar of active alarms at the bottom of the monitoring layout, at local time. An
// acknowledged alarm leaves the bar (the alarm button and window still list it); the bar goes
// when none is left. Two copies of the items scroll end to end, so the bar is never empty.
import { useI18n } from '../../i18n/I18nProvider';
import { useAlarmView } from './alarmStore';
import { severityColour } from './rules/alarmRule';
import './alarms.css';

export function AlarmTicker() {
  const { t } = useI18n();
  const all = useAlarmView((s) => s.active);
  const active = all.filter((a) => !a.ack);
  if (active.length === 0) return null;
  const items = (copy: boolean) =>
    active.map((a) => {
      const severity = a.level === 'Critical' ? '위험' : '경고';
      return (
        <span
          key={a.id}
          className="tv-alarm-ticker-item"
          {...(copy ? {} : { 'data-testid': 'alarm-ticker-item', 'data-id': a.id })}
        >
          <b style={{ color: severityColour(severity) }}>{t(severity === '위험' ? 'alarms.severity.danger' : 'alarms.severity.warning')}</b>
          <span>{a.tag || a._originalName}</span>
          <span>{a.msg}</span>
          <span {...(copy ? {} : { 'data-testid': 'alarm-ticker-time' })}>({a._localTime ?? a.time})</span>
        </span>
      );
    });
  return (
    <div className="tv-alarm-ticker" data-testid="alarm-ticker">
      <span className="tv-alarm-ticker-title">{t('alarms.ticker.title')}</span>
      <div className="tv-alarm-ticker-track">
        <div className="tv-alarm-ticker-items">
          <span className="tv-alarm-ticker-run">{items(false)}</span>
          <span className="tv-alarm-ticker-run" aria-hidden="true">
            {items(true)}
          </span>
        </div>
      </div>
    </div>
  );
}
