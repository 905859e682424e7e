import { useEffect } from 'react';

import { reloadPlan, startReloadSchedule, type ReloadTimers } from './unattended';
import { silentReload } from './silentReload';

// The page's own start: a reload within the daily slot must not fire for that slot again.
const kPageStartedAt = Date.now();

const kWindowTimers: ReloadTimers = {
  now: () => Date.now(),
  setInterval: (run, ms) => window.setInterval(run, ms),
  clearInterval: (handle) => window.clearInterval(handle as number),
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

// The scheduled silent reload of a logged-in view outside edit routes, restarted when the route's
// path changes: daily at the refresh time, else every refresh period. The page query is left
// out: the rotation changes it every interval, and the period would never run out.
export function useScheduledReload(active: boolean, routePath: string, refreshTime: string, refreshHours: number) {
  useEffect(() => {
    if (!active) return;
    return startReloadSchedule(reloadPlan(refreshTime, refreshHours), kPageStartedAt, kWindowTimers, silentReload);
  }, [active, routePath, refreshTime, refreshHours]);
}
