import { useEffect, useState } from 'react';

import { getMobileServerStatus, getWebServerStatus } from '../../api/system';
import { WindowEvent } from '../../platform/windowEvents';

export const kServerStatusMs = 30_000;
export const kMobileChangedRecheckMs = 1500;

export interface ServerFlags {
  webServerRunning: boolean;
  mobileServerRunning: boolean;
}

// The web and mobile servers' running flags: at start, every 30 s, and twice after a change of
// the mobile server. A failed request marks the server as not running.
export function useServerStatus(): ServerFlags {
  const [flags, setFlags] = useState<ServerFlags>({ webServerRunning: false, mobileServerRunning: false });
  useEffect(() => {
    let live = true;
    const running = (reply: { isRunning?: unknown }) => reply?.isRunning === true;
    const poll = () => {
      getMobileServerStatus().then(
        (r) => live && setFlags((f) => ({ ...f, mobileServerRunning: running(r) })),
        () => live && setFlags((f) => ({ ...f, mobileServerRunning: false })),
      );
      getWebServerStatus().then(
        (r) => live && setFlags((f) => ({ ...f, webServerRunning: running(r) })),
        () => live && setFlags((f) => ({ ...f, webServerRunning: false })),
      );
    };
    poll();
    const timer = setInterval(poll, kServerStatusMs);
    const later: Array<ReturnType<typeof setTimeout>> = [];
    const onChanged = () => {
      poll();
      later.push(setTimeout(poll, kMobileChangedRecheckMs));
    };
    window.addEventListener(WindowEvent.MobileServerChanged, onChanged);
    return () => {
      live = false;
      clearInterval(timer);
      later.forEach(clearTimeout);
      window.removeEventListener(WindowEvent.MobileServerChanged, onChanged);
    };
  }, []);
  return flags;
}
