// The start-up splash of the desktop main window: five timed steps and a probe of the back end.
import { apiBase } from '../platform/desktop';

// The steps are paced to be seen, not waited for: the whole splash, fade included, takes about
// 0.7 s, so that with the page's own start on two cores the login screen is up within two
// seconds of the start.
export const kSplashSteps: ReadonlyArray<{ key: string; ms: number }> = [
  { key: 'startup.step1', ms: 100 },
  { key: 'startup.step2', ms: 120 },
  { key: 'startup.step3', ms: 110 },
  { key: 'startup.step4', ms: 100 },
  { key: 'startup.step5', ms: 70 },
];
export const kProbeUrl = `${apiBase}/tags`;
export const kProbeTimeoutMs = 2000;
export const kProbeRetryMs = 1500;
export const kProbeGiveUpMs = 30000;
export const kFadeDelayMs = 50;
export const kFadeMs = 150;

export function splashProgress(stepsDone: number, ready: boolean): number {
  const total = kSplashSteps.length;
  if (ready && stepsDone >= total) return 100;
  return Math.min((stepsDone / total) * 100, 95);
}

export function showsSplash(isDesktop: boolean, label: string, isPopout: boolean, isViewer: boolean, silentReload: boolean): boolean {
  return isDesktop && label === 'main' && !isPopout && !isViewer && !silentReload;
}
