// The mobile server monitor's rules: the kept response times, the bars and the uptime text.
export const kMonitorPollMs = 3000;
export const kMonitorTimeoutMs = 5000;
export const kKeptTimes = 30;
export const kFailedTime = -1;

export function keepTime(times: readonly number[], ms: number, kept = kKeptTimes): number[] {
  const out = [...times, ms];
  return out.length > kept ? out.slice(out.length - kept) : out;
}

export interface Bar {
  heightPercent: number;
  colour: 'green' | 'amber' | 'red';
  failed: boolean;
}

// Heights relative to the largest success (at least 100 ms); a failure fills the bar in red.
export function bars(times: readonly number[]): Bar[] {
  const top = Math.max(100, ...times.filter((t) => t >= 0));
  return times.map((t) => {
    if (t < 0) return { heightPercent: 100, colour: 'red', failed: true };
    return { heightPercent: Math.max(2, (t / top) * 100), colour: t < 50 ? 'green' : t < 200 ? 'amber' : 'red', failed: false };
  });
}

export function uptimeParts(seconds: number): { unit: 'h' | 'm' | 's'; h: number; m: number; s: number } {
  const total = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  return { unit: h >= 1 ? 'h' : m >= 1 ? 'm' : 's', h, m, s };
}

export function numberOr0(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}
