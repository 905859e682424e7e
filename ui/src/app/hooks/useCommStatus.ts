import { useEffect, useRef, useState } from 'react';

import { getCommStatus } from '../../api/system';
import { useI18n } from '../../i18n/I18nProvider';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { fill } from '../../i18n/translate';
import { commStatusStep, type CommStatus, type CommWatch } from './commStatus';

export const kCommStatusMs = 5000;

// While logged in outside edit mode: the communication status at once and every 5 s, with a
// toast for a lasting loss and one for its recovery. Failed requests keep the last status.
export function useCommStatus(active: boolean): CommStatus | null {
  const { t } = useI18n();
  const text = useRef(t);
  text.current = t;
  const watch = useRef<CommWatch>({ last: null, alerted: false });
  const [last, setLast] = useState<CommStatus | null>(null);
  useEffect(() => {
    if (!active) return;
    let live = true;
    const check = () =>
      getCommStatus().then(
        (reply) => {
          if (!live) return;
          const step = commStatusStep(watch.current, reply);
          watch.current = step.watch;
          setLast(step.watch.last);
          const tr = text.current;
          if (step.toast?.kind === 'lost') {
            const message = fill(tr('frame.commLostCount'), { error: step.toast.error ?? tr('frame.commLost'), count: step.toast.failCount });
            dispatchWindowEvent(WindowEvent.ShowToast, { type: 'error', label: tr('frame.commLostLabel'), message, duration: 10000 });
          } else if (step.toast?.kind === 'recovered') {
            dispatchWindowEvent(WindowEvent.ShowToast, { type: 'success', label: tr('frame.commRecoveredLabel'), message: tr('frame.commRecovered'), duration: 5000 });
          }
        },
        () => undefined,
      );
    check();
    const timer = setInterval(check, kCommStatusMs);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [active]);
  return last;
}
