// Communication status toasts: one for a lasting loss, one for the recovery after it. A reply
// that does not say whether it is connected and how often it failed changes nothing.
export interface CommStatus {
  connected: boolean;
  fail_count: number;
  error?: string;
}

export function parseCommStatus(reply: unknown): CommStatus | null {
  if (!reply || typeof reply !== 'object') return null;
  const r = reply as Record<string, unknown>;
  if (typeof r.connected !== 'boolean' || typeof r.fail_count !== 'number') return null;
  return { connected: r.connected, fail_count: r.fail_count, ...(typeof r.error === 'string' ? { error: r.error } : {}) };
}

// Whether the back end's Modbus engine polls; null when the reply does not say.
export function parseModbusPolling(reply: unknown): boolean | null {
  if (!reply || typeof reply !== 'object') return null;
  const polling = (reply as Record<string, unknown>).modbus_polling;
  return typeof polling === 'boolean' ? polling : null;
}

export interface CommWatch {
  last: CommStatus | null;
  alerted: boolean;
}

export type CommToast = { kind: 'lost'; error: string | null; failCount: number } | { kind: 'recovered' } | null;

export function sameStatus(a: CommStatus | null, b: CommStatus): boolean {
  return !!a && a.connected === b.connected && a.fail_count === b.fail_count && a.error === b.error;
}

export function commStatusStep(watch: CommWatch, reply: unknown): { watch: CommWatch; toast: CommToast } {
  const status = parseCommStatus(reply);
  if (!status) return { watch, toast: null };
  const last = sameStatus(watch.last, status) ? watch.last : status;
  if (!status.connected && status.fail_count > 2 && !watch.alerted)
    return { watch: { last, alerted: true }, toast: { kind: 'lost', error: status.error || null, failCount: status.fail_count } };
  if (status.connected && watch.alerted) return { watch: { last, alerted: false }, toast: { kind: 'recovered' } };
  return { watch: { last, alerted: watch.alerted }, toast: null };
}
