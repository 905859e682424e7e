// The scrolling bar of active alarms at the bottom of the monitoring layout, at local time.
import { useI18n } from '../../i18n/I18nProvider';
import { useAlarmView } from './alarmStore';
import { severityColour } from './rules/alarmRule';
import './alarms.css';

export function AlarmTicker() {
  const { t } = useI18n();
  const active = useAlarmView((s) => s.active);
  if (active.length === 0) return null;
  return (
    <div className="tv-alarm-ticker" data-testid="alarm-ticker">
      <span className="tv-alarm-ticker-title">{t('alarms.ticker.title')}</span>
      <div className="tv-alarm-ticker-track">
        <div className="tv-alarm-ticker-items">
          {active.map((a) => {
            const severity = a.level === 'Critical' ? '위험' : '경고';
            return (
              <span key={a.id} className="tv-alarm-ticker-item" data-testid="alarm-ticker-item" data-id={a.id}>
                <b style={{ color: severityColour(severity) }}>{t(severity === '위험' ? 'alarms.severity.danger' : 'alarms.severity.warning')}</b>
                <span>{a.tag || a._originalName}</span>
                <span>{a.msg}</span>
                <span data-testid="alarm-ticker-time">({a._localTime ?? a.time})</span>
              </span>
            );
          })}
        </div>
      </div>
    </div>
  );
}
