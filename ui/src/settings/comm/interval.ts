// The shortest polling interval a save or connect accepts. The poller never polls faster and the
// interval fields start there, so a record below it would only promise a rate nobody keeps.
import { kMinPollMs } from '../../polling/messages';

export const kMinIntervalMs = kMinPollMs;

// Only a first TCP record that parses below the floor is refused; an empty field is the default.
export function intervalRefused(page: string, tcpConfig: ReadonlyArray<Record<string, unknown>>): boolean {
  if (page !== 'tcp') return false;
  const raw = tcpConfig[0]?.interval;
  if (raw === undefined || raw === null) return false;
  const n = Number.parseInt(String(raw), 10);
  return !Number.isNaN(n) && n < kMinIntervalMs;
}
