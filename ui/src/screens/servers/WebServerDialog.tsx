// The web server's settings: state, start and stop, and the port and control choice, which
// change only while the server is stopped.
import { X } from 'lucide-react';
import { useEffect, useState } from 'react';

import { startWebServer, stopWebServer, webServerStatus } from '../../api/servers';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { useDialogs } from '../../notifications/AlertProvider';
import { isDesktop } from '../../platform/desktop';
import { HttpError } from '../../platform/http';
import { dispatchWindowEvent, WindowEvent } from '../../platform/windowEvents';
import { Modal } from '../../kit/Modal';
import { Switch } from '../../kit/Switch';
import { kDefaultWebPort, parsePort } from './rules/webServer';

function replyMessage(error: unknown): string | undefined {
  if (error instanceof HttpError) {
    const body = error.body as { message?: unknown } | null;
    if (body && typeof body.message === 'string' && body.message) return body.message;
  }
  return undefined;
}

export function WebServerDialog({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const [running, setRunning] = useState(false);
  const [port, setPort] = useState(String(kDefaultWebPort));
  const [allowControl, setAllowControl] = useState(false);
  const [busy, setBusy] = useState(false);
  const [banner, setBanner] = useState<string | null>(null);
  // The port it listens on while it runs (the saved one may ask for any).
  const [listening, setListening] = useState<number | null>(null);
  // This browser stopped the server that serves it: nothing it sends arrives any more.
  const [cutOff, setCutOff] = useState(false);

  useEffect(() => {
    let live = true;
    webServerStatus().then(
      (s) => {
        if (!live) return;
        setRunning(s?.isRunning === true);
        setListening(typeof s?.listeningPort === 'number' ? s.listeningPort : null);
        setPort(String(typeof s?.port === 'number' ? s.port : kDefaultWebPort));
        setAllowControl(s?.allowControl === true);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  const shownPort = parsePort(port) ?? kDefaultWebPort;
  // A start that replaces the server carrying this very request may lose its answer although it
  // worked: the status says what happened.
  const runsNow = () =>
    webServerStatus().then(
      (s) => s?.isRunning === true,
      () => null,
    );
  const toggle = async () => {
    setBusy(true);
    setBanner(null);
    try {
      if (running) {
        await stopWebServer();
        setRunning(false);
        setListening(null);
        if (!isDesktop) {
          setCutOff(true);
          setBanner(t('servers.web.stoppedHere'));
        }
      } else {
        const reply = await startWebServer(shownPort, allowControl);
        if (reply?.status === 'success') setRunning(true);
        else setBanner(reply?.message || t('servers.web.startFailed'));
      }
    } catch (error) {
      const message = replyMessage(error);
      if (message === undefined && !running && (await runsNow()) === true) setRunning(true);
      else setBanner(message ?? t('servers.web.networkError'));
    } finally {
      setBusy(false);
      dispatchWindowEvent(WindowEvent.WebServerChanged);
    }
  };
  // A browser is served by this server: stopping it cuts the browser off, so it asks first.
  const onToggle = () => {
    if (!running || isDesktop) return void toggle();
    showConfirm({
      title: t('servers.web.stopQuestionTitle'),
      message: t('servers.web.stopQuestion'),
      type: 'danger',
      confirmText: t('servers.web.stopConfirm'),
      cancelText: t('common.cancel'),
      onConfirm: () => void toggle(),
    });
  };

  return (
    <Modal width={520} onEscape={onClose} onBackdrop={onClose} testId="web-server-dialog">
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">{t('servers.web.title')}</span>
        <span className="tv-header-spacer" />
        <button type="button" className="tv-dialog-close" aria-label={t('servers.close')} onClick={onClose}>
          <X size={18} />
        </button>
      </div>
      <div className={`tv-srv-state ${running ? 'on' : 'off'}`} data-testid="web-server-state">
        <b>{t(running ? 'servers.web.running' : 'servers.web.stopped')}</b>
        <span>{running ? fill(t('servers.web.runningAt'), { port: listening ?? shownPort }) : t('servers.web.stoppedHint')}</span>
      </div>
      {banner && (
        <div className="tv-srv-banner" role="alert">
          {banner}
        </div>
      )}
      <label className="tv-srv-field">
        <span>{t('servers.web.port')}</span>
        <input type="number" min={0} max={65535} value={port} disabled={running || busy} aria-label={t('servers.web.port')} onChange={(e) => setPort(e.target.value)} />
      </label>
      <div className="tv-srv-field">
        <span>{t('servers.web.control')}</span>
        <div className="tv-srv-switch-row">
          <Switch on={allowControl} label={t('servers.web.control')} onClick={() => !running && !busy && setAllowControl((v) => !v)} className={running ? 'disabled' : undefined} />
          <div>
            <b className={allowControl ? 'tv-srv-danger' : undefined}>{t(allowControl ? 'servers.web.allow' : 'servers.web.monitorOnly')}</b>
            <div className="tv-srv-note">{t(allowControl ? 'servers.web.allowNote' : 'servers.web.monitorOnlyNote')}</div>
          </div>
        </div>
      </div>
      <div className="tv-srv-field">
        <span>{t('servers.web.test')}</span>
        <code data-testid="web-server-address">http://localhost:{shownPort}</code>
      </div>
      <div className="tv-dialog-buttons">
        <button
          type="button"
          className={running ? 'danger' : 'tv-btn-primary'}
          disabled={busy || cutOff}
          title={cutOff ? t('servers.web.startInWindow') : undefined}
          data-testid="web-server-toggle"
          onClick={onToggle}
        >
          {busy ? t('servers.web.busy') : t(running ? 'servers.web.stop' : 'servers.web.start')}
        </button>
      </div>
    </Modal>
  );
}
