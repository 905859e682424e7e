import { useEffect, useRef, useState } from 'react';

import { getCommStatus } from '../../api/system';
import { useI18n } from '../../i18n/I18nProvider';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { fill } from '../../i18n/translate';
import { commStatusStep, parseModbusPolling, type CommStatus, type CommWatch } from './commStatus';

export const kCommStatusMs = 5000;

export interface CommView {
  status: CommStatus | null;
  // Whether the back end's Modbus engine polls, in every mode (the status bar says so).
  modbusPolling: boolean | null;
}

// While logged in outside edit mode (`active`): the communication status at once and every 5 s,
// with a toast for a lasting loss and one for its recovery. Failed requests keep the last status.
// In edit mode the toasts rest, but every 5 s the reply still says whether the devices are polled
// (the status bar shows it in every mode).
export function useCommStatus(active: boolean): CommView {
  const { t } = useI18n();
  const text = useRef(t);
  text.current = t;
  const watch = useRef<CommWatch>({ last: null, alerted: false });
  const [last, setLast] = useState<CommStatus | null>(null);
  const [modbusPolling, setModbusPolling] = useState<boolean | null>(null);
  useEffect(() => {
    if (!active) return;
    let live = true;
    const check = () =>
      getCommStatus().then(
        (reply) => {
          if (!live) return;
          setModbusPolling(parseModbusPolling(reply));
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
  useEffect(() => {
    if (active) return;
    let live = true;
    const timer = setInterval(
      () =>
        getCommStatus().then(
          (reply) => {
            if (live) setModbusPolling(parseModbusPolling(reply));
          },
          () => undefined,
        ),
      kCommStatusMs,
    );
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [active]);
  return { status: last, modbusPolling };
}
