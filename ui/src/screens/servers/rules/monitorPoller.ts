// The monitor's poll: every 3 s one status request, timed; the kept times and the last reply.
import { kFailedTime, kMonitorPollMs, keepTime } from './monitor';

export interface MonitorSample {
  times: number[];
  running: boolean;
  status: Record<string, unknown> | null;
}

export interface MonitorDeps {
  check: () => Promise<Record<string, unknown> | null | undefined>;
  now: () => number;
  every: (run: () => void, ms: number) => () => void;
  onSample: (sample: MonitorSample) => void;
}

// Polls at once and then every period; a reply that comes after stop() is dropped.
export function startMonitorPolling(deps: MonitorDeps): { stop: () => void; checkNow: () => Promise<void> } {
  let times: number[] = [];
  let stopped = false;
  const once = async () => {
    const started = deps.now();
    let status: Record<string, unknown> | null = null;
    let ms = kFailedTime;
    try {
      status = (await deps.check()) ?? {};
      ms = Math.max(0, Math.round(deps.now() - started));
    } catch {
      status = null;
    }
    if (stopped) return;
    times = keepTime(times, ms);
    deps.onSample({ times, running: status !== null && status.isRunning === true, status });
  };
  void once();
  const cancel = deps.every(() => void once(), kMonitorPollMs);
  return {
    stop: () => {
      stopped = true;
      cancel();
    },
    checkNow: once,
  };
}
