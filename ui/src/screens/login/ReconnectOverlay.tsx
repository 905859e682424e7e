// Shown while an automatic login runs.
import { useI18n } from '../../i18n/I18nProvider';

export function ReconnectOverlay({ monitoring, progress }: { monitoring: boolean; progress: number }) {
  const { t } = useI18n();
  return (
    <div className="tv-login-reconnect" data-testid="login-reconnect">
      <div className="tv-login-reconnect-panel">
        <div className="tv-dialog-title">{monitoring ? t('login.reconnectMonitoring') : t('login.reconnectEdit')}</div>
        <div className="tv-dialog-message">{monitoring ? t('login.reconnectMonitoringDesc') : t('login.reconnectEditDesc')}</div>
        <div className="tv-login-progress">
          <div style={{ width: `${progress}%` }} />
        </div>
      </div>
    </div>
  );
}
