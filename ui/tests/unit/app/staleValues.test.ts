// Values that the back end no longer refreshes: the status bar says polling stopped, the tag
// manager and the canvas mark such a value, and the value itself is kept.
import { describe, expect, it } from 'vitest';

import { commServerState } from '../../../src/app/frame/protocolSummary';
import { parseModbusPolling } from '../../../src/app/hooks/commStatus';
import { buildTagIndex, isStale } from '../../../src/canvas/runtime/tagLookup';
import { buildRow, kStaleStatus } from '../../../src/api/tagRecords/tagRows';

describe('stale values', () => {
  it('the communication status says whether the devices are polled', () => {
    expect(parseModbusPolling({ modbus_polling: false })).toBe(false);
    expect(parseModbusPolling({ modbus_polling: true })).toBe(true);
    expect(parseModbusPolling({})).toBeNull();
    expect(parseModbusPolling(null)).toBeNull();
  });

  it.each([
    ['TCP', false, { kind: 'pollingStopped', protocol: 'TCP' }],
    ['RTU', false, { kind: 'pollingStopped', protocol: 'RTU' }],
    ['TCP', true, { kind: 'connected', protocol: 'TCP' }],
    ['TCP', null, { kind: 'connected', protocol: 'TCP' }],
    ['BACNET', false, { kind: 'connected', protocol: 'BACNET' }],
    [null, false, { kind: 'none' }],
  ] as const)('protocol %s with polling %s reads %o', (protocol, polling, want) =>
    expect(commServerState(protocol, polling)).toEqual(want),
  );

  it('a tag row with a bad quality is marked and keeps its value', () => {
    const row = buildRow({ id: 'T1', name: 'T1', type: 'AI', value: '21.456', quality: 'bad' }, 'AI', 'T1');
    expect(row.status).toBe(kStaleStatus);
    expect(row.value).toBe('21.456');
    expect(buildRow({ id: 'T1', type: 'AI', value: '1', quality: 'good' }, 'AI', 'T1').status).toBe('OK');
  });

  it('a component bound to a tag with a bad quality is stale', () => {
    const nested = { AI: { T1: { id: 'T1', value: '21.456', quality: 'bad' }, T2: { id: 'T2', value: '1', quality: 'good' } } };
    const sources = { store: { nested: nested }, index: buildTagIndex(nested), substitute: (id: string) => id } as unknown as Parameters<typeof isStale>[0];
    expect(isStale(sources, 'ValueBox', 'T1')).toBe(true);
    expect(isStale(sources, 'ValueBox', 'T2')).toBe(false);
  });
});
