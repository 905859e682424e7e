// The telemetry relay's rules: which tags go (mobile-exposed, named), when a send is due (a
// change, or 30 s since the last send) and the site id.
import type { NestedTags } from '../../polling/tagValues';

export const kRelayTickMs = 2000;
export const kHeartbeatMs = 30_000;

const exposed = (r: Record<string, unknown>) => r.mobileExpose === true || r.mobileExpose === 'true' || r.mobile_expose === 1 || r.mobile_expose === true;

export function exposedValues(nested: NestedTags | undefined): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const records of Object.values(nested ?? {})) {
    for (const record of Object.values(records ?? {})) {
      const r = record as Record<string, unknown>;
      if (!exposed(r)) continue;
      const name = [r.name, r.Name, r.tagName].find((n) => typeof n === 'string' && n !== '') as string | undefined;
      if (name !== undefined) out[name] = r.value;
    }
  }
  return out;
}

const numeric = (v: unknown) => (typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : Number.NaN);

// A name not sent before, a number moved by 1 or more, another value that differs, or a sent
// name missing now.
export function changedSince(sent: Record<string, unknown>, now: Record<string, unknown>): boolean {
  for (const [name, v] of Object.entries(now)) {
    if (!(name in sent)) return true;
    const a = numeric(v);
    const b = numeric(sent[name]);
    if (Number.isFinite(a) && Number.isFinite(b)) {
      if (Math.abs(a - b) >= 1) return true;
    } else if (v !== sent[name]) return true;
  }
  return Object.keys(sent).some((name) => !(name in now));
}

export interface RelayState {
  sent: Record<string, unknown>;
  lastSendAt: number;
}

// What one tick sends, or null to skip. A tag whose exposure went away leaves the map once (the
// map changed) and is not sent again.
export function relayTick(state: RelayState, nested: NestedTags | undefined, now: number): { data: Record<string, unknown>; isHeartbeat: boolean } | null {
  const data = exposedValues(nested);
  const changed = changedSince(state.sent, data);
  if (Object.keys(data).length === 0 && !changed) return null;
  const heartbeat = now - state.lastSendAt >= kHeartbeatMs;
  if (!changed && !heartbeat) return null;
  state.sent = data;
  state.lastSendAt = now;
  return { data, isHeartbeat: !changed };
}

export function siteId(stored: string | null): number {
  const n = Number(stored);
  return stored !== null && stored.trim() !== '' && Number.isInteger(n) && n > 0 ? n : 1;
}
