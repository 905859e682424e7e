// The mobile server's settings: a movable window resizable by its corner, four tabs, and the
// offline guard in place of its content while the browser reports no network.
import { X } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type PointerEvent } from 'react';

import { kMobilePort, localIp, mobileServerStatus, mobileToken } from '../../api/servers';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { readLocal, writeLocal } from '../../platform/storage';
import { useDragOffset } from '../../kit/useDragOffset';
import { MobileApiTab } from './MobileApiTab';
import { MobileGeneralTab } from './MobileGeneralTab';
import { MobilePushTab } from './MobilePushTab';
import { MobileTagsTab } from './MobileTagsTab';
import { clampSize, kStartSize, localAddress } from './rules/mobileWindow';
import { kMobileRunningKey, kRelayKey, kTunnelKey } from './rules/storageKeys';
import './servers.css';

type Tab = 'general' | 'tags' | 'api' | 'push';
const kTabs: ReadonlyArray<{ tab: Tab; key: string }> = [
  { tab: 'general', key: 'servers.tab.general' },
  { tab: 'tags', key: 'servers.tab.tags' },
  { tab: 'api', key: 'servers.tab.api' },
  { tab: 'push', key: 'servers.tab.push' },
];

function useOnline(): boolean {
  const [online, setOnline] = useState(() => (typeof navigator === 'undefined' ? true : navigator.onLine));
  useLayoutEffect(() => {
    const update = () => setOnline(navigator.onLine);
    window.addEventListener('online', update);
    window.addEventListener('offline', update);
    return () => {
      window.removeEventListener('online', update);
      window.removeEventListener('offline', update);
    };
  }, []);
  return online;
}

const viewport = () => ({ width: window.innerWidth, height: window.innerHeight });

export function MobileServerDialog({ isEditMode, onClose }: { isEditMode: boolean; onClose: () => void }) {
  const { t } = useI18n();
  const online = useOnline();
  const drag = useDragOffset();
  const [size, setSize] = useState(() => clampSize(kStartSize.width, kStartSize.height, viewport()));
  const resize = useRef<{ x: number; y: number; width: number; height: number } | null>(null);
  const [tab, setTab] = useState<Tab>('general');
  const [running, setRunning] = useState(false);
  const [token, setToken] = useState('');
  const [lanBypass, setLanBypass] = useState(false);
  const [address, setAddress] = useState(() => localAddress(null, window.location.hostname));
  const [tunnel, setTunnel] = useState(() => readLocal(kTunnelKey) ?? '');
  const [relay] = useState(() => readLocal(kRelayKey) ?? '');
  const promptOpen = useRef(false);

  const reloadStatus = useCallback(async () => {
    try {
      const s = await mobileServerStatus();
      const on = s?.isRunning === true;
      setRunning(on);
      writeLocal(kMobileRunningKey, on ? 'true' : 'false');
    } catch {
      setRunning(false);
      writeLocal(kMobileRunningKey, 'false');
    }
  }, []);

  useEffect(() => {
    mobileToken().then(
      (r) => {
        setToken(typeof r?.token === 'string' ? r.token : '');
        setLanBypass(r?.lanBypass === true);
      },
      () => undefined,
    );
    void reloadStatus();
    if (isDesktop)
      localIp().then(
        (ip) => setAddress(localAddress(typeof ip === 'string' ? ip : null, window.location.hostname)),
        () => undefined,
      );
  }, [reloadStatus]);

  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented && !promptOpen.current) onClose();
    };
    const onResize = () => setSize((s) => clampSize(s.width, s.height, viewport()));
    window.addEventListener('keydown', onKey);
    window.addEventListener('resize', onResize);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('resize', onResize);
    };
  }, [onClose]);

  const corner = {
    onPointerDown: (e: PointerEvent<HTMLDivElement>) => {
      resize.current = { x: e.clientX, y: e.clientY, width: size.width, height: size.height };
      e.currentTarget.setPointerCapture(e.pointerId);
      e.stopPropagation();
    },
    onPointerMove: (e: PointerEvent<HTMLDivElement>) => {
      const r = resize.current;
      if (r) setSize(clampSize(r.width + e.clientX - r.x, r.height + e.clientY - r.y, viewport()));
    },
    onPointerUp: () => {
      resize.current = null;
    },
  };

  return (
    <div className="tv-srv-layer">
      <div
        className="tv-srv-window"
        role="dialog"
        aria-label={t('servers.mobile.title')}
        data-testid="mobile-server-dialog"
        style={{ width: size.width, height: size.height, transform: `translate(-50%, -50%) ${drag.transform}` }}
      >
        <div className="tv-srv-titlebar" {...drag.handlers}>
          <b>{t('servers.mobile.title')}</b>
          <span className="tv-srv-sub">{fill(t('servers.mobile.subtitle'), { port: kMobilePort })}</span>
          <span className="tv-header-spacer" />
          <button type="button" className="tv-btn" onClick={onClose}>
            <X size={14} /> {t('servers.close')}
          </button>
        </div>
        {!online ? (
          <div className="tv-srv-offline" data-testid="mobile-offline">
            <h3>{t('servers.mobile.offline')}</h3>
            <p>{t('servers.mobile.offlineNote')}</p>
          </div>
        ) : (
          <>
            <nav className="tv-tabs tv-srv-tabs">
              {kTabs.map((entry) => (
                <button key={entry.tab} type="button" className={`tv-tab${tab === entry.tab ? ' active' : ''}`} onClick={() => setTab(entry.tab)}>
                  {t(entry.key)}
                </button>
              ))}
            </nav>
            <div className="tv-srv-body">
              {tab === 'general' && (
                <MobileGeneralTab
                  running={running}
                  address={address}
                  tunnel={tunnel}
                  onTunnel={(value) => {
                    setTunnel(value);
                    writeLocal(kTunnelKey, value);
                  }}
                  reloadStatus={reloadStatus}
                  token={token}
                  onToken={setToken}
                  lanBypass={lanBypass}
                  onLanBypass={setLanBypass}
                  onPromptOpen={(open) => {
                    promptOpen.current = open;
                  }}
                />
              )}
              {tab === 'tags' && <MobileTagsTab isEditMode={isEditMode} />}
              {tab === 'api' && <MobileApiTab tunnel={tunnel} address={address} token={token} />}
              {tab === 'push' && <MobilePushTab initialRelay={relay} />}
            </div>
          </>
        )}
        <div className="tv-srv-corner" aria-hidden="true" {...corner} />
      </div>
    </div>
  );
}
