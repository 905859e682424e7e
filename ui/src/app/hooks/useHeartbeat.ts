import { useEffect } from 'react';

import { getSystemTelemetry, logSystemMessage, windowPing } from '../../api/system';
import { isDesktop } from '../../platform/desktop';
import { silentReload } from './silentReload';
import { effectiveMb, heapMb, highMemoryDiagnostic, kHeartbeatMs, memoryGuardAction } from './memoryGuard';

// The window's heartbeat to the shell's watchdog, every 10 s from the start of the view, with
// the memory guard: a page past its limit reloads silently on the same route.
export function useHeartbeat() {
  useEffect(() => {
    if (!isDesktop) return;
    let warned = false;
    windowPing(heapMb(performance)).catch(() => undefined);
    const beat = async () => {
      const heap = heapMb(performance);
      const process = await getSystemTelemetry().then(
        (t) => (typeof t?.memory_mb === 'number' ? t.memory_mb : 0),
        () => 0,
      );
      // The watchdog acts on a silent window by the figure it last heard: the larger of the two,
      // since a web engine without a heap figure (WebKit) would always report 0.
      windowPing(effectiveMb(heap, process)).catch(() => undefined);
      const action = memoryGuardAction(heap, warned);
      if (action === 'reload') {
        silentReload();
      } else if (action === 'warn') {
        warned = true;
        const d = highMemoryDiagnostic(heap, process, window.location.href, document.getElementsByTagName('*').length, document.getElementsByTagName('canvas').length);
        logSystemMessage('warning', d.message, d.stack, 'OOM Pre-crash Diagnostic').catch(() => undefined);
      }
    };
    const timer = setInterval(() => void beat(), kHeartbeatMs);
    return () => clearInterval(timer);
  }, []);
}
