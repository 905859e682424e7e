import { useEffect } from 'react';

import { kReloadCheckMs, reloadPlan, reloadTimeDue } from './unattended';
import { silentReload } from './silentReload';

// The page's own start: a reload within the daily slot must not fire for that slot again.
const kPageStartedAt = Date.now();

// The scheduled silent reload of a logged-in view outside edit routes, restarted when the route's
// path changes: daily at the refresh time, else every refresh period. The page query is left
// out: the rotation changes it every interval, and the period would never run out.
export function useScheduledReload(active: boolean, routePath: string, refreshTime: string, refreshHours: number) {
  useEffect(() => {
    if (!active) return;
    const plan = reloadPlan(refreshTime, refreshHours);
    if (plan.kind === 'none') return;
    if (plan.kind === 'period') {
      const timer = window.setTimeout(silentReload, plan.ms);
      return () => window.clearTimeout(timer);
    }
    const timer = window.setInterval(() => {
      if (!reloadTimeDue(new Date(), new Date(kPageStartedAt), plan.time)) return;
      window.clearInterval(timer);
      silentReload();
    }, kReloadCheckMs);
    return () => window.clearInterval(timer);
  }, [active, routePath, refreshTime, refreshHours]);
}
