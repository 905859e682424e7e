// The central relay's telemetry route. Its address is an installation setting; the answer is
// not read.
export interface TelemetryBody {
  siteId: number;
  data: Record<string, unknown>;
  isHeartbeat: boolean;
}

export const kTelemetryTimeoutMs = 2000;

export function postTelemetry(relayUrl: string, body: TelemetryBody): Promise<unknown> {
  return fetch(`${relayUrl.replace(/\/+$/, '')}/telemetry`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
    signal: AbortSignal.timeout(kTelemetryTimeoutMs),
  });
}
