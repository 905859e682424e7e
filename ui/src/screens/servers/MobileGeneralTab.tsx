// The general tab: the link picture, the server state with start and stop, the tunnel address
// with its site registry look-up, and the token card.
import { useState } from 'react';

import { kMobilePort, lookUpSite, servedTagList, startMobileServer, stopMobileServer } from '../../api/servers';
import { getServiceAddresses } from '../../api/update';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { showMessage } from '../../notifications/messages';
import { writeLocal } from '../../platform/storage';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { TokenCard } from './TokenCard';
import { hasServableAlias } from './rules/exposure';
import { failureText } from './rules/mobileWindow';
import { kSiteIdKey } from './rules/storageKeys';

export interface MobileGeneralTabProps {
  running: boolean;
  address: string;
  tunnel: string;
  onTunnel: (value: string) => void;
  reloadStatus: () => Promise<void>;
  token: string;
  onToken: (token: string) => void;
  lanBypass: boolean;
  onLanBypass: (on: boolean) => void;
  onPromptOpen: (open: boolean) => void;
}

export function MobileGeneralTab(p: MobileGeneralTabProps) {
  const { t } = useI18n();
  const [busy, setBusy] = useState(false);

  const start = async () => {
    setBusy(true);
    try {
      const tags = await servedTagList();
      if (!hasServableAlias(tags)) {
        showMessage(t('servers.noAlias'));
        return;
      }
      const reply = await startMobileServer(p.address);
      if (reply?.status !== 'success') throw Object.assign(new Error(reply?.message ?? ''), { body: reply });
      await p.reloadStatus();
      dispatchWindowEvent(WindowEvent.MobileServerChanged);
    } catch (error) {
      showMessage(t('servers.startFailed') + failureText(error, t('servers.backendUnreachable')));
    } finally {
      setBusy(false);
    }
  };

  const stop = async () => {
    setBusy(true);
    try {
      const reply = await stopMobileServer();
      if (reply?.status !== 'success') throw Object.assign(new Error(reply?.message ?? ''), { body: reply });
      await p.reloadStatus();
      dispatchWindowEvent(WindowEvent.MobileServerChanged);
    } catch (error) {
      showMessage(t('servers.stopFailed') + failureText(error, t('servers.backendUnreachable')));
    } finally {
      setBusy(false);
    }
  };

  const saveTunnel = async () => {
    const address = p.tunnel.trim();
    if (address === '') {
      showMessage(t('servers.tunnel.empty'));
      return;
    }
    const registry = (await getServiceAddresses().catch(() => ({}) as { siteRegistryUrl?: string })).siteRegistryUrl;
    if (!registry) {
      showMessage(t('servers.tunnel.noRegistry'));
      return;
    }
    const found = await lookUpSite(registry, address);
    switch (found.kind) {
      case 'found':
        writeLocal(kSiteIdKey, found.id);
        showMessage(t('servers.tunnel.saved'));
        break;
      case 'none':
        showMessage(t('servers.tunnel.noId'));
        break;
      case 'notFound':
        showMessage(t('servers.tunnel.notFound'));
        break;
      case 'serverError':
        showMessage(fill(t('servers.tunnel.serverError'), { status: found.status }));
        break;
      case 'unreachable':
        showMessage(fill(t('servers.tunnel.unreachable'), { message: found.message }));
        break;
    }
  };

  return (
    <div className="tv-srv-general">
      <div className={`tv-srv-link ${p.running ? 'on' : 'off'}`} data-testid="mobile-link">
        <span className="tv-srv-node">MOBILE</span>
        <span className="tv-srv-wire">
          {t(p.running ? 'servers.link.connected' : 'servers.link.offline')}
          <small>:{kMobilePort}</small>
        </span>
        <span className="tv-srv-node">SCADA</span>
      </div>
      <section className="tv-srv-card">
        <h4>{t('servers.state.title')}</h4>
        <div className="tv-srv-row">
          <b data-testid="mobile-state" className={p.running ? 'tv-srv-ok' : 'tv-srv-danger'}>
            {t(p.running ? 'servers.state.active' : 'servers.state.inactive')}
          </b>
          <span className="tv-header-spacer" />
          {p.running ? (
            <button type="button" className="danger" disabled={busy} onClick={() => void stop()}>
              {t('servers.state.stop')}
            </button>
          ) : (
            <button type="button" className="tv-btn-primary" disabled={busy} onClick={() => void start()}>
              {t('servers.state.start')}
            </button>
          )}
        </div>
      </section>
      <section className="tv-srv-card">
        <h4>{t('servers.tunnel.title')}</h4>
        <div className="tv-srv-row">
          <input
            className="tv-srv-grow"
            aria-label={t('servers.tunnel.title')}
            placeholder={t('servers.tunnel.placeholder')}
            value={p.tunnel}
            onChange={(e) => p.onTunnel(e.target.value)}
          />
          <button type="button" onClick={() => void saveTunnel()}>
            {t('servers.tunnel.save')}
          </button>
        </div>
        <div className="tv-srv-note">{t('servers.tunnel.hint')}</div>
      </section>
      <TokenCard token={p.token} onToken={p.onToken} lanBypass={p.lanBypass} onLanBypass={p.onLanBypass} onPromptOpen={p.onPromptOpen} />
    </div>
  );
}
