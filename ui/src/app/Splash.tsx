import { useEffect, useState } from 'react';

import { useI18n } from '../i18n/I18nProvider';
import { kFadeDelayMs, kFadeMs, kProbeGiveUpMs, kProbeRetryMs, kProbeTimeoutMs, kProbeUrl, kSplashSteps, splashProgress } from './splash';

export interface Branding {
  name: string;
  logoUrl?: string;
  companyName?: string;
}

export const kDefaultCompanyName = 'Tavrix';

export function Splash({ branding, onDone }: { branding: Branding; onDone: () => void }) {
  const { t } = useI18n();
  const [done, setDone] = useState(0);
  const [ready, setReady] = useState(false);
  const [fading, setFading] = useState(false);

  useEffect(() => {
    // For the start-up bench: when the splash was first drawn.
    performance.mark('tavrix-splash');
    let stopped = false;
    let retry: ReturnType<typeof setTimeout> | undefined;
    const giveUp = setTimeout(() => setReady(true), kProbeGiveUpMs);
    const probe = () => {
      fetch(kProbeUrl, { signal: AbortSignal.timeout(kProbeTimeoutMs) }).then(
        () => {
          if (!stopped) setReady(true);
        },
        () => {
          if (!stopped) retry = setTimeout(probe, kProbeRetryMs);
        },
      );
    };
    probe();
    return () => {
      stopped = true;
      clearTimeout(giveUp);
      if (retry) clearTimeout(retry);
    };
  }, []);

  useEffect(() => {
    if (done >= kSplashSteps.length) return;
    const step = setTimeout(() => setDone((d) => d + 1), kSplashSteps[done]!.ms);
    return () => clearTimeout(step);
  }, [done]);

  const finished = ready && done >= kSplashSteps.length;
  useEffect(() => {
    if (!finished) return;
    const fade = setTimeout(() => setFading(true), kFadeDelayMs);
    const end = setTimeout(onDone, kFadeDelayMs + kFadeMs);
    return () => {
      clearTimeout(fade);
      clearTimeout(end);
    };
  }, [finished, onDone]);

  return (
    <div className={`tv-splash${fading ? ' fading' : ''}`} data-testid="splash">
      <div className="tv-splash-status">{finished ? 'SYSTEM READY' : t('splash.init')}</div>
      {branding.logoUrl && <img className="tv-splash-logo" src={branding.logoUrl} alt="" />}
      <div className="tv-splash-brand">{branding.name}</div>
      <div className="tv-splash-title">{t('splash.title')}</div>
      <ul className="tv-splash-steps">
        {kSplashSteps.map((step, i) =>
          i <= done ? (
            <li key={step.key} className={i < done ? 'done' : 'running'}>
              {t(step.key)}
            </li>
          ) : null,
        )}
      </ul>
      <div className="tv-splash-bar">
        <div style={{ width: `${splashProgress(done, ready)}%` }} />
      </div>
      <div className="tv-splash-footer">{finished ? '준비 완료' : '구동 준비 중입니다...'}</div>
      <div className="tv-splash-ver">{t('splash.ver')}</div>
      <div className="tv-splash-copy">© {branding.companyName || kDefaultCompanyName}</div>
      <div className="tv-splash-deco">
        <span>{t('splash.dataLink')}</span>
        <span>{t('splash.modbusTcp')}</span>
        <span>{t('splash.graphicEngine')}</span>
      </div>
    </div>
  );
}
