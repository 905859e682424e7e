import { useEffect, useState } from 'react';

import { getMobileServerStatus, getWebServerStatus } from '../../api/system';
import { WindowEvent } from '../../platform/windowEvents';

export const kServerStatusMs = 30_000;
export const kMobileChangedRecheckMs = 1500;

export interface ServerFlags {
  webServerRunning: boolean;
  // The port the running web server reports, null while it is not known.
  webServerPort: number | null;
  mobileServerRunning: boolean;
}

// Where the web server answers, as the status bar names it: the desktop window's own machine, or
// the host this browser reached it by.
export function webServerAddress(port: number | null, isDesktop: boolean, pageHost: string): string {
  const host = isDesktop || pageHost === '' ? 'localhost' : pageHost;
  return port === null ? host : `${host}:${port}`;
}

// The port a status reply says the web server answers on: the one it is bound to, else the saved
// one; none while it does not run.
export function runningPort(reply: { isRunning?: unknown; port?: unknown; listeningPort?: unknown } | undefined): number | null {
  if (reply?.isRunning !== true) return null;
  if (typeof reply.listeningPort === 'number') return reply.listeningPort;
  return typeof reply.port === 'number' ? reply.port : null;
}

// The web and mobile servers' running flags: at start, every 30 s, and twice after a change of
// the mobile server (or of the web server, from its dialog). A failed request marks the server as
// not running.
export function useServerStatus(): ServerFlags {
  const [flags, setFlags] = useState<ServerFlags>({ webServerRunning: false, webServerPort: null, mobileServerRunning: false });
  useEffect(() => {
    let live = true;
    const running = (reply: { isRunning?: unknown }) => reply?.isRunning === true;
    const poll = () => {
      getMobileServerStatus().then(
        (r) => live && setFlags((f) => ({ ...f, mobileServerRunning: running(r) })),
        () => live && setFlags((f) => ({ ...f, mobileServerRunning: false })),
      );
      getWebServerStatus().then(
        (r) => live && setFlags((f) => ({ ...f, webServerRunning: running(r), webServerPort: runningPort(r) })),
        () => live && setFlags((f) => ({ ...f, webServerRunning: false, webServerPort: null })),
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
    window.addEventListener(WindowEvent.WebServerChanged, poll);
    return () => {
      live = false;
      clearInterval(timer);
      later.forEach(clearTimeout);
      window.removeEventListener(WindowEvent.MobileServerChanged, onChanged);
      window.removeEventListener(WindowEvent.WebServerChanged, poll);
    };
  }, []);
  return flags;
}
