// The mobile server monitor: a timed status poll every 3 s with the last 30 response times,
// the exposed tags of the window's poll, and the endpoint list.
import { Copy } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';

import { kMobilePort, localIp, mobileServerStatus } from '../../api/servers';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { Modal } from '../../kit/Modal';
import { isDesktop } from '../../platform/desktop';
import { liveValues } from '../../polling/liveValues';
import { monitorEndpointsBase } from './rules/monitorAddress';
import { kMonitorGroups } from './monitorEndpoints';
import { bars, kMonitorTimeoutMs, numberOr0, uptimeParts } from './rules/monitor';
import { startMonitorPolling, type MonitorSample } from './rules/monitorPoller';
import { exposureRows } from './rules/exposure';
import { localAddress } from './rules/mobileWindow';
import './servers.css';

type Tab = 'status' | 'tags' | 'api';

export function MobileServerMonitor({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  const [tab, setTab] = useState<Tab>('status');
  const [sample, setSample] = useState<MonitorSample>({ times: [], running: false, status: null });
  const [openGroups, setOpenGroups] = useState<Record<string, boolean>>({ tags: true });
  const poller = useRef<{ stop: () => void; checkNow: () => Promise<void> } | null>(null);
  const [host, setHost] = useState(() => localAddress(null, window.location.hostname));
  useEffect(() => {
    if (!isDesktop) return;
    localIp().then(
      (ip) => setHost(localAddress(typeof ip === 'string' ? ip : null, window.location.hostname)),
      () => undefined,
    );
  }, []);

  useEffect(() => {
    poller.current = startMonitorPolling({
      check: () => mobileServerStatus(kMonitorTimeoutMs),
      now: () => performance.now(),
      every: (run, ms) => {
        const timer = setInterval(run, ms);
        return () => clearInterval(timer);
      },
      onSample: setSample,
    });
    return () => poller.current?.stop();
  }, []);

  const status = sample.status ?? {};
  const port = numberOr0(status.port) || kMobilePort;
  const last = sample.times.length > 0 ? sample.times[sample.times.length - 1]! : -1;
  const uptime = uptimeParts(numberOr0(status.uptime));
  const uptimeText = fill(t(`servers.monitor.uptime.${uptime.unit}`), uptime);
  const exposed = useMemo(() => (tab === 'tags' ? exposureRows(liveValues.nested).filter((r) => r.mobileExpose) : []), [tab]);
  const base = monitorEndpointsBase(port);
  const copy = (text: string) => void navigator.clipboard?.writeText(text).catch(() => undefined);

  return (
    <Modal width={760} onEscape={onClose} onBackdrop={onClose} testId="mobile-monitor">
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">{t('servers.monitor.title')}</span>
      </div>
      <nav className="tv-tabs tv-srv-tabs">
        {(['status', 'tags', 'api'] as const).map((id) => (
          <button key={id} type="button" className={`tv-tab${tab === id ? ' active' : ''}`} onClick={() => setTab(id)}>
            {t(`servers.monitor.tab.${id}`)}
          </button>
        ))}
      </nav>
      {tab === 'status' && (
        <div className="tv-srv-monitor">
          <div className={`tv-srv-state ${sample.running ? 'on' : 'off'}`} data-testid="monitor-state">
            <b>{sample.running ? t('servers.monitor.ok') : t('servers.monitor.down')}</b>
            {sample.running && last >= 0 && <span>{last} ms</span>}
          </div>
          <div className={`tv-srv-link ${sample.running ? 'on' : 'off'}`}>
            <span className="tv-srv-node">MOBILE</span>
            <span className="tv-srv-wire">
              {sample.running ? <i className="tv-srv-packet" /> : t('servers.monitor.noLink')}
              <small>:{port}</small>
            </span>
            <span className="tv-srv-node">Tavrix</span>
          </div>
          <div className="tv-srv-note">{t('servers.monitor.times')}</div>
          <div className="tv-srv-bars" data-testid="monitor-bars" data-count={sample.times.length}>
            {bars(sample.times).map((bar, i) => (
              <i key={i} className={`tv-srv-bar ${bar.colour}`} style={{ height: `${bar.heightPercent}%` }} />
            ))}
          </div>
          <div className="tv-srv-cards">
            <div className="tv-srv-card">
              <small>{t('servers.monitor.address')}</small>
              <b>{sample.running ? `${host}:${port}` : '-'}</b>
            </div>
            <div className="tv-srv-card">
              <small>{t('servers.monitor.response')}</small>
              <b>{last >= 0 ? `${last} ms` : '-'}</b>
            </div>
            <div className="tv-srv-card">
              <small>{t('servers.monitor.uptime')}</small>
              <b>{uptimeText}</b>
            </div>
          </div>
        </div>
      )}
      {tab === 'tags' && (
        <div className="tv-srv-monitor">
          <div className="tv-srv-row">
            <b>{t('servers.monitor.tagsTitle')}</b>
            <span className="tv-header-spacer" />
            <span>{fill(t('servers.monitor.tagsCount'), { count: exposed.length })}</span>
          </div>
          <div className="tv-srv-note">{t('servers.monitor.tagsNote')}</div>
          {exposed.length === 0 ? (
            <div className="tv-empty">{t('servers.monitor.tagsEmpty')}</div>
          ) : (
            <ul className="tv-srv-list">
              {exposed.map((row) => (
                <li key={row.key}>
                  {row.name || row.key} <small>{row.type}</small>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
      {tab === 'api' && (
        <div className="tv-srv-monitor">
          <div className="tv-srv-row">
            <small>{t('servers.monitor.base')}</small>
            <code className="tv-srv-grow">{base}</code>
            <button type="button" className="tv-icon-btn" aria-label="copy base" onClick={() => copy(base)}>
              <Copy size={14} />
            </button>
          </div>
          {kMonitorGroups.map((group) => (
            <section key={group.id} className="tv-srv-card">
              <button type="button" className="tv-srv-collapse" onClick={() => setOpenGroups((g) => ({ ...g, [group.id]: !g[group.id] }))}>
                {openGroups[group.id] ? '▼' : '▶'} {t(group.key)}
              </button>
              {openGroups[group.id] &&
                group.endpoints.map((ep) => (
                  <div key={ep.path} className="tv-srv-endpoint">
                    <div>
                      <b className="tv-srv-method">GET</b> <code>{ep.path}</code> — {t(ep.key)}
                    </div>
                    {ep.params && (
                      <small>
                        {t('servers.monitor.params')}: {ep.params}
                      </small>
                    )}
                    <div className="tv-srv-row">
                      <code className="tv-srv-grow">{base + ep.example}</code>
                      <button type="button" onClick={() => copy(base + ep.example)}>
                        {t('servers.monitor.copyExample')}
                      </button>
                    </div>
                  </div>
                ))}
            </section>
          ))}
          <div className="tv-srv-note">{t('servers.monitor.tokenNote')}</div>
        </div>
      )}
      <div className="tv-dialog-buttons">
        <small className="tv-srv-note">{t('servers.monitor.auto')}</small>
        <span className="tv-header-spacer" />
        <button type="button" onClick={() => void poller.current?.checkNow()}>
          {t('servers.monitor.check')}
        </button>
        <button type="button" onClick={onClose}>
          {t('servers.close')}
        </button>
      </div>
    </Modal>
  );
}
