import { Moon, Sun } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { showFeature } from './featureDialogs';
import { commServerState } from './protocolSummary';
import { UserMenu } from './UserMenu';

export interface StatusBarProps {
  isEditMode: boolean;
  protocol: string | null;
  // Whether the back end's Modbus engine polls (GET /api/comm-status); null before it said.
  modbusPolling: boolean | null;
  webServerRunning: boolean;
  // Where the running web server answers ("localhost:8080").
  webServerAddress: string;
  mobileServerRunning: boolean;
  saving: boolean;
  theme: string;
  onToggleTheme: () => void;
  user: string;
  onLogout: () => void;
}

export function StatusBar(p: StatusBarProps) {
  const { t } = useI18n();
  const comm = commServerState(p.protocol, p.modbusPolling);
  return (
    <footer className={`tv-status-bar${p.isEditMode ? ' edit' : ''}`} data-testid="status-bar">
      <button type="button" className="tv-status-item" data-testid="database-status" onClick={() => showFeature('databaseViewer')}>
        {t('footer.database')}: {t('footer.connected')}
      </button>
      <button type="button" className="tv-status-item" data-testid="comm-server" onClick={() => showFeature('networkStatus')}>
        {t('footer.commServer')}:{' '}
        {comm.kind === 'none'
          ? t('footer.disconnected')
          : `${comm.protocol} ${t(comm.kind === 'pollingStopped' ? 'footer.pollingStopped' : 'footer.connected')}`}
      </button>
      <span className="tv-status-item">
        {t('footer.alarmServer')}: {t('footer.running')}
      </span>
      <span className="tv-status-item tv-status-click" role="button" data-testid="web-server" onClick={() => showFeature('webServer')}>
        {t('frame.webServer')}
        {p.webServerRunning ? fill(t('frame.webRunning'), { address: p.webServerAddress }) : t('frame.stopped')}
      </span>
      <span
        className="tv-status-item tv-status-click"
        role="button"
        data-testid="mobile-server"
        onClick={() => showFeature(p.isEditMode ? 'mobileServer' : 'mobileMonitor')}
      >
        {t('frame.mobileServer')}
        {t(p.mobileServerRunning ? 'frame.mobileRunning' : 'frame.stopped')}
      </span>
      {p.saving && (
        <span className="tv-status-item tv-saving" data-testid="saving-indicator">
          {t('frame.saving')}
        </span>
      )}
      <span className="tv-header-spacer" />
      <button
        type="button"
        className="tv-icon-btn"
        data-testid="theme-button"
        title={t(p.theme === 'light' ? 'app.darkMode' : 'app.lightMode')}
        onClick={p.onToggleTheme}
      >
        {p.theme === 'light' ? <Moon size={14} /> : <Sun size={14} />}
      </button>
      <UserMenu user={p.user} onLogout={p.onLogout} />
    </footer>
  );
}
