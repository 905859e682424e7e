import { describe, expect, it } from 'vitest';

import { exposedValues, kHeartbeatMs, relayTick, siteId, type RelayState } from '../../../src/app/hooks/telemetryRelay';
import type { NestedTags } from '../../../src/polling/tagValues';

const nested = (value: unknown, expose: Record<string, unknown> = { mobileExpose: true }): NestedTags =>
  ({ AI: { t1: { name: 'Supply temp', value, ...expose }, t2: { name: 'Hidden', value: 5 } } }) as unknown as NestedTags;

describe('telemetry relay', () => {
  it('takes mobile-exposed, named records by any of their exposure and name fields', () => {
    const tags = {
      AI: {
        a: { name: 'A', value: 1, mobileExpose: 'true' },
        b: { Name: 'B', value: 2, mobile_expose: 1 },
        c: { tagName: 'C', value: 3, mobile_expose: true },
        d: { value: 4, mobileExpose: true },
        e: { name: 'E', value: 5, mobileExpose: 'yes' },
      },
    } as unknown as NestedTags;
    expect(exposedValues(tags)).toEqual({ A: 1, B: 2, C: 3 });
  });

  it('sends changes of 1 or more at once and smaller ones only with the heartbeat', () => {
    const state: RelayState = { sent: {}, lastSendAt: Number.NEGATIVE_INFINITY };
    const ticks: Array<[unknown, number, unknown]> = [
      [20.0, 0, { data: { 'Supply temp': 20 }, isHeartbeat: false }],
      [20.6, 2000, null],
      [20.6, kHeartbeatMs - 1, null],
      [20.6, kHeartbeatMs, { data: { 'Supply temp': 20.6 }, isHeartbeat: true }],
      [21.6, kHeartbeatMs + 2000, { data: { 'Supply temp': 21.6 }, isHeartbeat: false }],
      ['OFF', kHeartbeatMs + 4000, { data: { 'Supply temp': 'OFF' }, isHeartbeat: false }],
    ];
    for (const [value, now, want] of ticks) expect(relayTick(state, nested(value), now), `${value} at ${now}`).toEqual(want);
  });

  it('reports a tag whose exposure was switched off once, then sends nothing', () => {
    const state: RelayState = { sent: {}, lastSendAt: Number.NEGATIVE_INFINITY };
    relayTick(state, nested(20), 0);
    expect(relayTick(state, nested(20, { mobileExpose: false }), 2000)).toEqual({ data: {}, isHeartbeat: false });
    expect(relayTick(state, nested(20, { mobileExpose: false }), 2000 + kHeartbeatMs)).toBeNull();
  });

  it.each([
    [null, 1],
    ['', 1],
    ['abc', 1],
    ['0', 1],
    ['-3', 1],
    ['2.5', 1],
    ['7', 7],
  ])('site id %j is %d', (stored, want) => expect(siteId(stored)).toBe(want));
});
