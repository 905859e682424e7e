// The login screen's probe of the back end: GET /api/health with a 2-second time-out, again 3 s
// after each answer. `everUp` turns true at the first answer and stays.
import { useEffect, useState } from 'react';

import { getHealth } from '../../api/auth';
import { isSuccess } from '../../platform/http';

export const kProbeTimeoutMs = 2000;
export const kProbePauseMs = 3000;

export function useServerProbe(): { up: boolean | null; everUp: boolean } {
  const [up, setUp] = useState<boolean | null>(null);
  const [everUp, setEverUp] = useState(false);
  useEffect(() => {
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const probe = () => {
      getHealth(kProbeTimeoutMs).then(
        (reply) => settle(isSuccess(reply)),
        () => settle(false),
      );
    };
    const settle = (answered: boolean) => {
      if (stopped) return;
      setUp(answered);
      if (answered) setEverUp(true);
      timer = setTimeout(probe, kProbePauseMs);
    };
    probe();
    return () => {
      stopped = true;
      if (timer !== undefined) clearTimeout(timer);
    };
  }, []);
  return { up, everUp };
}
