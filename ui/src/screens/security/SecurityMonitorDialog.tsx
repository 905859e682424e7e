// The security and system monitor: the application's processor and memory use, the shell's file
// integrity check (run on each opening) and the recent control log of the write road.
import { X } from 'lucide-react';
import { useLayoutEffect } from 'react';

import { useControlLog } from '../../canvas/runtime/controlLog';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { cpuAlert, cpuBar, cpuText, logStatus, memoryBar, memoryText, sizeText, timeOfDay } from './monitorRules';
import { startTelemetry, useMonitorStore } from './monitorStore';
import './security.css';

export function SecurityMonitorDialog({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  const { transform, handlers } = useDragOffset();
  const { telemetry, telemetryFailure, integrity, integrityFailure, isChecking, checkIntegrity } = useMonitorStore();
  // Only the desktop window's shell measures and checks; a browser says so instead of a figure.
  const failure = (key: string, error: string | null) => (error === null ? null : isDesktop ? fill(t(key), { error }) : t('road.desktopOnly'));
  const telemetryProblem = failure('security.readFailed', telemetryFailure);
  const integrityProblem = failure('security.checkFailed', integrityFailure);
  const logs = useControlLog((s) => s.logs);
  useLayoutEffect(() => startTelemetry(), []);
  useLayoutEffect(() => void useMonitorStore.getState().checkIntegrity(), []);
  const hot = cpuAlert(telemetry.cpu_usage);
  return (
    <Modal width={800} testId="security-monitor" onEscape={onClose} panelStyle={{ transform, maxWidth: '90vw', maxHeight: '85vh', overflow: 'auto' }}>
      <div className="tv-dialog-header" {...handlers}>
        <span className="tv-dialog-title">{t('security.title')}</span>
        <button type="button" className="tv-icon-btn" aria-label="close" data-testid="security-close" onClick={onClose}>
          <X size={16} />
        </button>
      </div>

      <section className="tv-sec-section">
        <h4>{t('security.resources')}</h4>
        <div className="tv-sec-meter">
          <span>{t('security.cpu')}</span>
          <b className={telemetry.cpu_usage === null ? 'tv-sec-unmeasured' : hot ? 'tv-sec-red' : 'tv-sec-green'} data-testid="security-cpu">
            {cpuText(telemetry.cpu_usage)}
          </b>
          <div className="tv-sec-bar">
            <div className={hot ? 'tv-sec-fill red' : 'tv-sec-fill'} style={{ width: `${cpuBar(telemetry.cpu_usage)}%` }} />
          </div>
        </div>
        <div className="tv-sec-meter">
          <span>{t('security.memory')}</span>
          <b className={telemetry.memory_mb === null ? 'tv-sec-unmeasured' : undefined} data-testid="security-memory">
            {memoryText(telemetry.memory_mb, t('security.mb'))}
          </b>
          <div className="tv-sec-bar">
            <div className="tv-sec-fill" style={{ width: `${memoryBar(telemetry.memory_mb)}%` }} />
          </div>
        </div>
        {telemetryProblem !== null && (
          <div className="tv-error-text" role="alert" data-testid="security-telemetry-problem">
            {telemetryProblem}
          </div>
        )}
      </section>

      <section className="tv-sec-section">
        <div className="tv-sec-row">
          <h4>{t('security.fim')}</h4>
          <button type="button" className="tv-btn" disabled={isChecking} onClick={() => void checkIntegrity()} data-testid="security-check">
            {t(isChecking ? 'security.checking' : 'security.check')}
          </button>
        </div>
        <table className="tv-sec-table" data-testid="security-integrity">
          <thead>
            <tr>
              <th>{t('security.colState')}</th>
              <th>{t('security.colFile')}</th>
              <th>{t('security.colSize')}</th>
              <th>{t('security.colHash')}</th>
            </tr>
          </thead>
          <tbody>
            {integrityProblem !== null && (
              <tr>
                <td colSpan={4} className="tv-sec-empty tv-error-text" data-testid="security-integrity-problem">
                  {integrityProblem}
                </td>
              </tr>
            )}
            {integrity.length === 0 ? (
              integrityProblem === null && (
                <tr>
                  <td colSpan={4} className="tv-sec-empty">
                    {t('security.noIntegrity')}
                  </td>
                </tr>
              )
            ) : (
              integrity.map((row) => (
                <tr key={row.file_name} data-testid="security-file">
                  <td className={row.is_ok ? 'tv-sec-green' : 'tv-sec-red'}>{t(row.is_ok ? 'security.ok' : 'security.failed')}</td>
                  <td>{row.file_name}</td>
                  <td>{sizeText(row.size)}</td>
                  <td className="tv-sec-hash">{row.hash}</td>
                </tr>
              ))
            )}
          </tbody>
        </table>
      </section>

      <section className="tv-sec-section">
        <h4>{t('security.audit')}</h4>
        <table className="tv-sec-table" data-testid="security-log">
          <thead>
            <tr>
              <th>{t('security.colTime')}</th>
              <th>{t('security.colEvent')}</th>
              <th>{t('security.colTag')}</th>
              <th>{t('security.colStatus')}</th>
            </tr>
          </thead>
          <tbody>
            {logs.length === 0 ? (
              <tr>
                <td colSpan={4} className="tv-sec-empty">
                  {t('security.noLogs')}
                </td>
              </tr>
            ) : (
              logs.map((entry) => {
                const status = logStatus(entry.status);
                return (
                  <tr key={entry.id} data-testid="security-log-row">
                    <td>{timeOfDay(entry.timestamp)}</td>
                    <td>
                      {entry.action} → {String(entry.value)}
                    </td>
                    <td>{entry.tag}</td>
                    <td>
                      <span className={`tv-sec-${status.tone}`}>{t(status.key)}</span>
                      <div className="tv-sec-message">{entry.message}</div>
                    </td>
                  </tr>
                );
              })
            )}
          </tbody>
        </table>
      </section>
    </Modal>
  );
}
