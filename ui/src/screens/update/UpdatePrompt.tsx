// The update prompt: new version, download progress, downloaded with the restart. It lives in
// the main view before and after login; before login it asks before installing instead of
// counting down.
import { Download } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef } from 'react';

import { downloadUpdate, installUpdate, onUpdateDownloaded, onUpdateProgress } from '../../api/update';
import { postShutdown } from '../../api/system';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { showMessage } from '../../notifications/messages';
import { useToast } from '../../notifications/ToastProvider';
import { isDesktop } from '../../platform/desktop';
import { readLocal, readSession, writeLocal } from '../../platform/storage';
import { WindowEvent } from '../../platform/windowEvents';
import { installerDeps } from '../../notifications/update/installerDeps';
import { downloadUpdateOrOffer, restartIntoUpdate } from '../../notifications/update/updateActions';
import { kSkipVersionKey, type UpdateInfo } from '../../notifications/update/updateRules';
import { useUpdateStore } from '../../notifications/update/updateStore';
import './update.css';


export interface UpdatePromptProps {
  variant: 'main' | 'login';
}

export function restartNow(): Promise<void> {
  return restartIntoUpdate({
    session: readSession,
    writeLocal,
    now: Date.now,
    forceSave: window.tavrixForceSave,
    writesIdle: window.tavrixProjectIdle,
    shutdown: () => postShutdown(2000),
    install: installUpdate,
  });
}

export function UpdatePrompt({ variant }: UpdatePromptProps) {
  const { t } = useI18n();
  const toast = useToast();
  const prompt = useUpdateStore((s) => s.prompt);
  const dispatch = useUpdateStore((s) => s.dispatch);
  const restarting = useRef(false);

  useLayoutEffect(() => {
    const onShow = (event: Event) => {
      const detail = (event as CustomEvent<(UpdateInfo & { _manual?: boolean }) | undefined>).detail;
      if (!detail) return;
      dispatch({ type: 'show', info: detail, manual: detail._manual === true, skipped: readLocal(kSkipVersionKey) });
    };
    window.addEventListener(WindowEvent.ShowUpdatePrompt, onShow);
    if (!isDesktop) return () => window.removeEventListener(WindowEvent.ShowUpdatePrompt, onShow);
    const stopProgress = onUpdateProgress((percent) => dispatch({ type: 'progress', percent }));
    const stopDownloaded = onUpdateDownloaded(() => dispatch({ type: 'downloaded' }));
    return () => {
      window.removeEventListener(WindowEvent.ShowUpdatePrompt, onShow);
      stopProgress();
      stopDownloaded();
    };
  }, [dispatch]);

  const restart = () => {
    if (restarting.current) return;
    restarting.current = true;
    restartNow().catch((error: unknown) => {
      restarting.current = false;
      toast.error(t('update.error') + (error instanceof Error ? error.message : String(error)));
    });
  };

  // The countdown of the main view: one second per tick, the restart at zero.
  const counting = variant === 'main' && prompt.kind === 'downloaded';
  useEffect(() => {
    if (!counting) return;
    const timer = window.setInterval(() => dispatch({ type: 'tick' }), 1000);
    return () => window.clearInterval(timer);
  }, [counting, dispatch]);
  const seconds = prompt.kind === 'downloaded' ? prompt.seconds : -1;
  useEffect(() => {
    if (counting && seconds === 0) restart();
  }, [counting, seconds]);

  if (prompt.kind === 'hidden') return null;
  const hide = () => dispatch({ type: 'hide' });

  const startDownload = () => {
    const latest = prompt.latest;
    void downloadUpdateOrOffer({
      ...installerDeps,
      t,
      toastInfo: toast.info,
      toastSuccess: toast.success,
      toastError: toast.error,
      download: downloadUpdate,
      confirm: (text) => window.confirm(text),
      openedBrowser: (text) => showMessage(text),
      latest,
    }).then((ok) => {
      if (!ok) hide();
    });
  };

  const heading =
    prompt.kind === 'prompt-download' ? 'update.headingPrompt' : prompt.kind === 'downloading' ? 'update.headingDownloading' : 'update.headingDownloaded';

  return (
    <Modal width={420} testId="update-prompt" onEscape={prompt.kind === 'downloading' ? undefined : hide}>
      <div className="tv-update" data-state={prompt.kind}>
        <div className="tv-dialog-header">
          <Download size={18} />
          <span className="tv-dialog-title">{t(heading)}</span>
        </div>
        {prompt.kind === 'prompt-download' && (
          <div className="tv-update-body">
            <p>{t('update.body')}</p>
            <p>
              {t('update.currentVersion')}
              <strong>v{prompt.current}</strong>
            </p>
            <p>
              {t('update.latestVersion')}
              <strong className="tv-update-latest">v{prompt.latest}</strong>
            </p>
          </div>
        )}
        {prompt.kind === 'downloading' && (
          <div className="tv-update-body">
            <p>{t('update.downloadingLine')}</p>
            <p>{t('update.pleaseWait')}</p>
            <div className="tv-update-bar-label">
              <span>{t('update.progress')}</span>
              <span data-testid="update-percent">{prompt.percent}%</span>
            </div>
            <div className="tv-update-bar" role="progressbar" aria-valuenow={prompt.percent} aria-valuemin={0} aria-valuemax={100}>
              <div style={{ width: `${prompt.percent}%` }} />
            </div>
          </div>
        )}
        {prompt.kind === 'downloaded' && (
          <div className="tv-update-body">
            <p>{t('update.downloadedBody')}</p>
            <p>{t('update.restartNote')}</p>
            {variant === 'main' ? (
              <p className="tv-update-countdown" data-testid="update-countdown">
                <strong>{prompt.seconds}</strong>
                {t('update.seconds')}
                {t('update.autoRestart')}
              </p>
            ) : (
              <p>{t('update.installAsk')}</p>
            )}
          </div>
        )}
        <div className="tv-dialog-buttons">
          {prompt.kind === 'prompt-download' && variant === 'main' && (
            <button
              type="button"
              className="tv-btn tv-update-skip"
              onClick={() => {
                writeLocal(kSkipVersionKey, prompt.latest);
                hide();
              }}
            >
              {t('update.skip')}
            </button>
          )}
          <span className="tv-header-spacer" />
          {prompt.kind === 'prompt-download' && (
            <>
              <button type="button" className="tv-btn" onClick={hide}>
                {t('update.later')}
              </button>
              <button type="button" className="tv-btn tv-btn-primary" data-testid="update-now" onClick={startDownload}>
                {t('update.now')}
              </button>
            </>
          )}
          {prompt.kind === 'downloaded' && (
            <>
              <button type="button" className="tv-btn" onClick={hide}>
                {t('update.cancel')}
              </button>
              <button type="button" className="tv-btn tv-btn-primary" data-testid="update-restart" onClick={restart}>
                {variant === 'main' ? t('update.restartNow') : t('update.installRestart')}
              </button>
            </>
          )}
        </div>
      </div>
    </Modal>
  );
}
