import { describe, expect, it } from 'vitest';

import { buildRanges, defaultAddressTable, defaultFcTable } from '../../../../src/screens/discovery/rules/ranges';
import { searchNetwork, searchRest, searchSerial, type EngineRule, type SearchDeps } from '../../../../src/screens/discovery/rules/search';

// A road that records what it was asked, in order.
function road(over: Partial<SearchDeps> & { rule?: EngineRule } = {}) {
  const calls: string[] = [];
  const deps: SearchDeps = {
    isDesktop: true,
    discover: async (body, ms) => (calls.push(`discover ${JSON.stringify(body)} ${ms}`), { status: 'success', tags: [{ address: 0, name: 'Point_0', value: 1 }] }),
    discoverSerial: async (p) => (calls.push(`serial ${p.port} fc${p.fc} ${p.offset}/${p.length}`), { success: true, data: [{ address: 0, name: `Point_${p.offset}`, value: 3 }] }),
    readConfigs: async (ms) => (calls.push(`configs ${ms}`), { tcpConfig: [{ ip: '127.0.0.2', port: '1502', slaveId: '3' }], restapiConfig: [{ endpointUrl: 'http://127.0.0.1:9', param: '/modbus/tags' }] }),
    stopEngine: async () => calls.push('stop'),
    startEngine: async () => calls.push('start'),
    engineRule: () => over.rule ?? 'stop',
    sleep: async (ms) => void calls.push(`sleep ${ms}`),
    ...over,
  };
  return { deps, calls };
}

const ao = buildRanges({
  kinds: ['AO'],
  enabled: new Set(['AO'] as const),
  fcMode: false,
  sixDigit: false,
  serial: true,
  address: { ...defaultAddressTable(), AO: { start: '40001', end: '40150' } },
  fc: defaultFcTable(),
});
const rtu = [{ port: '/dev/pts/7', baudRate: '19200', slaveId: '2' }];

describe('the serial road', () => {
  it('stops the engine, waits 2500 ms, reads in chunks, then applies the window rule (edit mode: stays stopped)', async () => {
    const { deps, calls } = road();
    const outcome = await searchSerial(ao, rtu, 0, deps);
    expect(calls).toEqual(['stop', 'sleep 2500', 'serial /dev/pts/7 fc3 0/100', 'serial /dev/pts/7 fc3 100/50', 'stop']);
    expect(outcome).toMatchObject({ kind: 'done', endpoint: { id: '/dev/pts/7', commPort: '/dev/pts/7' }, rows: [{ key: 'tag_devpts7_40001' }, { key: 'tag_devpts7_40101', name: 'Point_40101' }] });
  });

  it.each([
    ['no port: error, engine left stopped', [{ baudRate: '9600' }], {}, 'stop', { kind: 'noRtuConfig' }, ['stop', 'sleep 2500', 'stop']],
    ['monitoring: started again', rtu, {}, 'start', { kind: 'done' }, ['stop', 'sleep 2500', 'serial /dev/pts/7 fc3 0/100', 'serial /dev/pts/7 fc3 100/50', 'start']],
    ['external engine: left alone', rtu, {}, 'none', { kind: 'done' }, ['stop', 'sleep 2500', 'serial /dev/pts/7 fc3 0/100', 'serial /dev/pts/7 fc3 100/50']],
    ['a failing sleep still applies the rule', rtu, { sleep: async () => Promise.reject(new Error('gone')) }, 'stop', { kind: 'failed', message: 'gone' }, ['stop', 'stop']],
  ] as const)('%s', async (_n, config, over, rule, want, wantCalls) => {
    const { deps, calls } = road({ ...over, rule });
    expect(await searchSerial(ao, config, 0, deps)).toMatchObject(want);
    expect(calls).toEqual(wantCalls);
  });

  it('a refused chunk and a thrown one are failures ("응답 오류" without a message)', async () => {
    let n = 0;
    const { deps } = road({
      discoverSerial: async () => {
        n += 1;
        if (n === 1) return { success: false, message: 'Modbus 읽기 실패: Timeout (3s)' };
        throw {};
      },
    });
    expect(await searchSerial(ao, rtu, 0, deps)).toMatchObject({
      kind: 'done',
      rows: [],
      failures: [
        { kind: 'AO', first: 40001, last: 40100, error: 'Modbus 읽기 실패: Timeout (3s)' },
        { kind: 'AO', first: 40101, last: 40150, error: '응답 오류' },
      ],
    });
  });
});

describe('the network and REST roads', () => {
  it('network: the chosen record, 10 s per chunk, the configuration read within 5 s', async () => {
    const { deps, calls } = road();
    const outcome = await searchNetwork(ao.slice(0, 1), 'tcp', 3, deps);
    expect(calls[0]).toBe('configs 5000');
    expect(calls[1]).toBe('discover {"ip":"127.0.0.2","port":1502,"slaveId":3,"macAddress":"","fc":3,"offset":0,"length":100,"commType":"tcp"} 10000');
    // Its tags carry the device's host and port, the form the write takes.
    expect(outcome).toMatchObject({ kind: 'done', endpoint: { id: '127.0.0.2', keyPort: '1502', commPort: '127.0.0.2:1502' }, rows: [{ key: 'tag_1502_40001' }, { key: 'tag_1502_40101' }] });
  });

  it('REST: path + "/" + kind, 30 s', async () => {
    const { deps, calls } = road();
    await searchRest('AI', deps);
    expect(calls[1]).toBe('discover {"ip":{"endpointUrl":"http://127.0.0.1:9","param":"/modbus/tags/ai"},"commType":"restapi"} 30000');
  });

  it.each([
    ['no endpoint', { readConfigs: async () => ({ restapiConfig: [{ endpointUrl: '' }] }) }, { kind: 'noRestConfig' }],
    ['refused', { discover: async () => ({ status: 'error', message: 'no' }) }, { kind: 'restRefused', message: 'no' }],
    ['thrown', { discover: async () => Promise.reject(new Error('down')) }, { kind: 'restError', message: 'down' }],
  ] as const)('REST %s', async (_n, over, want) => expect(await searchRest(undefined, road(over as Partial<SearchDeps>).deps)).toMatchObject(want));
});
