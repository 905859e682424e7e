import { describe, expect, it } from 'vitest';

import type { CommApi } from '../../../../src/api/comm';
import type { ConfigsApi } from '../../../../src/api/configs';
import { translate } from '../../../../src/i18n/translate';
import { TransportError } from '../../../../src/platform/http';
import {
  autoConnect,
  connectComm,
  deleteBacnetDevice,
  loadCommSettings,
  saveCommSettings,
  testCommEndpoints,
  type CommDeps,
} from '../../../../src/settings/comm/commActions';
import { defaultCommState, type CommState } from '../../../../src/settings/comm/commState';

type Call = [string, ...unknown[]];

// The rules' outside parts, scripted: replies are taken in order, every call is recorded.
function fakeDeps(initial: Partial<CommState> = {}, script: { reads?: unknown[]; writes?: unknown[]; tests?: unknown[]; connect?: unknown; rtu?: unknown; status?: unknown } = {}) {
  let state: CommState = { ...defaultCommState(), ...initial };
  const calls: Call[] = [];
  const toasts: string[] = [];
  const sleeps: number[] = [];
  const reads = [...(script.reads ?? [])];
  const writes = [...(script.writes ?? [])];
  const tests = [...(script.tests ?? [])];
  const answer = (v: unknown) => (v instanceof Error ? Promise.reject(v) : Promise.resolve(v));
  const configs: ConfigsApi = {
    read: () => (calls.push(['read']), answer(reads.length ? reads.shift() : { status: 'success', data: { all: true } })) as never,
    write: (values) => (calls.push(['write', values]), answer(writes.length ? writes.shift() : { status: 'success' })) as never,
    writeProjectFile: (folder, text) => (calls.push(['file', folder, text]), Promise.resolve()),
  };
  const comm = {
    connect: (body: unknown) => (calls.push(['connect', body]), answer(script.connect ?? { status: 'success' })),
    testConnection: (body: unknown) => (calls.push(['test', body]), answer(tests.shift())),
    rtuConnect: (config: unknown) => (calls.push(['rtuConnect', config]), answer(script.rtu ?? { success: true })),
    rtuTest: (config: unknown) => (calls.push(['rtuTest', config]), answer(tests.shift())),
    rtuStatus: () => (calls.push(['rtuStatus']), answer(script.status ?? { connected: false })),
  } as unknown as CommApi;
  const deps: CommDeps & { desktop?: boolean } = {
    configs,
    comm,
    state: { get: () => state, set: (p) => void (state = { ...state, ...p }) },
    toast: (kind, message, detail) => void toasts.push(detail === undefined ? `${kind}: ${message}` : `${kind}: ${message} | ${detail}`),
    showMessage: (m) => void toasts.push(`alert: ${m}`),
    confirm: async (m) => (toasts.push(`confirm: ${m}`), true),
    t: (key) => translate('ko', key),
    sleep: async (ms) => void sleeps.push(ms),
    isDesktop: false,
    projectPath: () => undefined,
    storage: { read: () => null, write: () => undefined },
  };
  return { deps, calls, toasts, sleeps, state: () => state };
}

const tcp = (ip: string, port: string) => ({ ip, port, slaveId: '1', interval: '2000' });

describe('loadCommSettings', () => {
  it('retries three more times, 2 s apart, then leaves the defaults', async () => {
    const f = fakeDeps({}, { reads: [new Error('down'), { status: 'error' }, new TransportError('Network Error', 'ERR_NETWORK'), new Error('x')] });
    expect(await loadCommSettings(f.deps)).toBe(false);
    expect(f.calls.filter((c) => c[0] === 'read')).toHaveLength(4);
    expect(f.sleeps).toEqual([2000, 2000, 2000]);
    expect(f.state()).toEqual(defaultCommState());
  });
  it('sets the keys present after a failed first try, a stored object as a list', async () => {
    const f = fakeDeps({}, { reads: [new Error('down'), { status: 'success', data: { commType: 'tcp', tcpConfig: tcp('127.0.0.1', '502') } }] });
    expect(await loadCommSettings(f.deps)).toBe(true);
    expect(f.state()).toEqual({ ...defaultCommState(), commType: 'tcp', tcpConfig: [tcp('127.0.0.1', '502')] });
  });
});

describe('saveCommSettings', () => {
  const s7 = [{ ip: '127.0.0.7' }];
  it('posts eight keys (not s7Config), then rewrites config.scf in the desktop with a project', async () => {
    const f = fakeDeps({ ui_commType: 'tcp', commType: 'rtu', tcpConfig: [tcp('127.0.0.1', '502')], s7Config: s7 }, { reads: [{ status: 'success', data: { a: 1 } }] });
    f.deps.isDesktop = true;
    f.deps.projectPath = () => '/p';
    expect(await saveCommSettings(f.deps, 'tcp')).toBe(true);
    const write = f.calls.find((c) => c[0] === 'write')![1] as Record<string, unknown>;
    expect(Object.keys(write)).toEqual(['ui_commType', 'commType', 'tcpConfig', 'rtuConfig', 'bacnetIpConfig', 'bacnetMstpConfig', 'restapiConfig', 'lonworksConfig']);
    expect(write.commType).toBe('tcp');
    expect(f.calls.find((c) => c[0] === 'file')).toEqual(['file', '/p', '{\n  "a": 1\n}']);
    expect(f.toasts).toEqual(['success: 설정이 저장되었습니다.']);
  });
  it.each([
    ['browser', false, () => '/p'],
    ['desktop without a project', true, () => undefined],
  ])('no file in the %s', async (_n, desktop, path) => {
    const f = fakeDeps();
    f.deps.isDesktop = desktop;
    f.deps.projectPath = path;
    await saveCommSettings(f.deps);
    expect(f.calls.map((c) => c[0])).toEqual(['write']);
  });
  it('refuses a first TCP interval below the floor on the TCP page', async () => {
    const f = fakeDeps({ ui_commType: 'tcp', tcpConfig: [{ ...tcp('127.0.0.1', '502'), interval: '500' }] });
    expect(await saveCommSettings(f.deps)).toBe(false);
    expect(f.calls).toEqual([]);
    expect(f.toasts).toEqual(['warning: 통신 주기는 2000ms 이상이어야 합니다.']);
  });
  it('a refused post reports its message under the failure title', async () => {
    const f = fakeDeps({}, { writes: [{ status: 'error', message: 'disk full' }] });
    expect(await saveCommSettings(f.deps)).toBe(false);
    expect(f.toasts).toEqual(['error: 설정 저장 실패 | disk full']);
  });
});

describe('connectComm', () => {
  it('RTU sends the whole list, each record typed "rtu"; success enables the page and saves it', async () => {
    const f = fakeDeps({ ui_commType: 'rtu', rtuConfig: [{ port: 'COM1', keep: 'x' }, { port: 'COM2' }] });
    expect(await connectComm(f.deps)).toBe(true);
    expect(f.calls[0]).toEqual(['rtuConnect', [{ port: 'COM1', keep: 'x', type: 'rtu' }, { port: 'COM2', type: 'rtu' }]]);
    expect(f.state().commType).toBe('rtu');
    expect((f.calls[1]![1] as Record<string, unknown>).commType).toBe('rtu');
    expect(f.toasts).toEqual(['success: 연결되었습니다.', 'success: 설정이 저장되었습니다.']);
  });
  it('other pages post the first record typed by the page; MS/TP with its router merged', async () => {
    const f = fakeDeps({
      ui_commType: 'bacnet_mstp',
      bacnetMstpConfig: [{ networkId: '12', routerIp: '127.0.0.6' }],
      bacnetIpConfig: [{ ip: '127.0.0.5', port: '1' }, { ip: '127.0.0.6', port: '2', deviceId: 'd', networkNumber: 'n' }],
    });
    await connectComm(f.deps);
    expect(f.calls[0]).toEqual(['connect', { type: 'bacnet_mstp', networkId: '12', routerIp: '127.0.0.6', ip: '127.0.0.6', port: '2', deviceId: 'd', networkNumber: 'n' }]);
  });
  it.each([
    ['a refusal, mapped', { rtu: { success: false, message: 'Access is denied' } }, 'error: 연결 실패 | 접근 거부: 사용하려는 포트(COM 등)가 이미 다른 프로그램에서 사용 중일 수 있습니다.'],
    ['an exception, mapped', { rtu: new TransportError('Network Error', 'ERR_NETWORK') }, 'error: 연결 실패 | 네트워크 오류 - 백엔드 서버에 연결할 수 없습니다'],
  ])('%s leaves the state; silent says nothing', async (_n, script, toast) => {
    for (const silent of [false, true]) {
      const f = fakeDeps({ ui_commType: 'rtu', commType: null, rtuConfig: [{ port: 'COM1' }] }, script);
      expect(await connectComm(f.deps, silent)).toBe(false);
      expect(f.state().commType).toBeNull();
      expect(f.toasts).toEqual(silent ? [] : [toast]);
      expect(f.calls.some((c) => c[0] === 'write')).toBe(false);
    }
  });
  it('the silent connect saves without a toast', async () => {
    const f = fakeDeps({ ui_commType: 'tcp', tcpConfig: [tcp('127.0.0.1', '502')] });
    expect(await connectComm(f.deps, true)).toBe(true);
    expect(f.calls.map((c) => c[0])).toEqual(['connect', 'write']);
    expect(f.toasts).toEqual([]);
  });
});

describe('autoConnect', () => {
  it.each([
    ['nothing enabled', { commType: null }, {}, []],
    ['RTU already connected', { commType: 'rtu', ui_commType: 'rtu' }, { status: { connected: true } }, ['rtuStatus']],
    ['RTU not connected', { commType: 'rtu', ui_commType: 'rtu' }, { status: { connected: false } }, ['rtuStatus', 'rtuConnect', 'write']],
    ['TCP', { commType: 'tcp', ui_commType: 'tcp', tcpConfig: [tcp('127.0.0.1', '502')] }, {}, ['connect', 'write']],
  ] as const)('%s', async (_n, initial, script, want) => {
    const f = fakeDeps(initial as Partial<CommState>, script);
    await autoConnect(f.deps);
    expect(f.sleeps).toEqual([1500]);
    expect(f.calls.map((c) => c[0])).toEqual(want);
    expect(f.toasts).toEqual([]);
  });
});

describe('testCommEndpoints', () => {
  it('three TCP records: toasts in order, 600 ms between records, one summary', async () => {
    const f = fakeDeps(
      { ui_commType: 'tcp', tcpConfig: [tcp('127.0.0.1', '1'), tcp('127.0.0.2', '2'), tcp('127.0.0.3', '3')] },
      { tests: [{ status: 'success' }, { status: 'error', message: 'Timeout or Refused' }, { status: 'success' }] },
    );
    expect(await testCommEndpoints(f.deps)).toEqual({ tested: 3, succeeded: 2 });
    expect(f.toasts).toEqual([
      'info: 총 3개 장치의 연결 테스트를 순차적으로 시작합니다...',
      'info: [#1 127.0.0.1] 연결 시도 중...',
      'success: [#1 127.0.0.1] 연결 테스트 성공',
      'info: [#2 127.0.0.2] 연결 시도 중...',
      'error: [#2 127.0.0.2] 연결 실패: 연결 시간 초과 또는 거절됨. 설정/케이블 확인 요망',
      'info: [#3 127.0.0.3] 연결 시도 중...',
      'success: [#3 127.0.0.3] 연결 테스트 성공',
      'warning: ⚠️ 총 3개 중 2개 성공, 1개 실패',
    ]);
    expect(f.sleeps).toEqual([600, 600]);
    expect(f.calls.map((c) => c[1])).toEqual([{ type: 'tcp', ...tcp('127.0.0.1', '1') }, { type: 'tcp', ...tcp('127.0.0.2', '2') }, { type: 'tcp', ...tcp('127.0.0.3', '3') }]);
  });
  it('one record by index: no labels, no summary, no pause', async () => {
    const f = fakeDeps({ ui_commType: 'restapi', restapiConfig: [{ endpointUrl: 'a' }, { endpointUrl: 'b' }] }, { tests: [{ status: 'success' }] });
    await testCommEndpoints(f.deps, 1);
    expect(f.toasts).toEqual(['info: 연결 테스트 중...', 'info: 연결 시도 중...', 'success: 핑 테스트 성공']);
    expect(f.calls).toEqual([['test', { type: 'restapi', endpointUrl: 'b' }]]);
    expect(f.sleeps).toEqual([]);
  });
  it('RTU through the shell; ports label the records; an exception is mapped; all good gives the 🎉 line', async () => {
    const f = fakeDeps({ ui_commType: 'rtu', rtuConfig: [{ port: 'COM1' }, { port: 'COM2' }] }, { tests: [{ success: true }, new Error('Timeout or Refused')] });
    await testCommEndpoints(f.deps);
    expect(f.calls[0]).toEqual(['rtuTest', { type: 'rtu', port: 'COM1' }]);
    expect(f.toasts.slice(2)).toEqual([
      'success: [#1 COM1] 연결 테스트 성공',
      'info: [#2 COM2] 연결 시도 중...',
      'error: [#2 COM2] 오류: 연결 시간 초과 또는 거절됨',
      'warning: ⚠️ 총 2개 중 1개 성공, 1개 실패',
    ]);
    const g = fakeDeps({ ui_commType: 'lonworks', lonworksConfig: [{ ip: 'a' }, { ip: 'b' }] }, { tests: [{ status: 'success' }, { status: 'success' }] });
    await testCommEndpoints(g.deps);
    expect(g.toasts[1]).toBe('info: [#1 장치] 연결 시도 중...');
    expect(g.toasts.at(-1)).toBe('success: 🎉 모든 장치(2개) 접속 테스트 완료!');
  });
  it.each([
    ['an empty list', 'tcp', -1],
    ['a page without a list', 'development', -1],
    ['an index past the end', 'tcp', 3],
  ])('%s only warns', async (_n, page, index) => {
    const f = fakeDeps({ ui_commType: page });
    await testCommEndpoints(f.deps, index);
    expect(f.toasts).toEqual(['warning: 테스트할 설정이 없습니다.']);
    expect(f.calls).toEqual([]);
  });
});

describe('deleteBacnetDevice', () => {
  const adapter = { ip: '127.0.0.5', port: '47808' };
  const device = { ip: '127.0.0.5', port: '47808', deviceId: '1001', isEndpoint: true };
  it('asks, removes only the adapter named by address, saves all nine keys', async () => {
    const f = fakeDeps({ bacnetIpConfig: [adapter, device], s7Config: [{ a: '1' }] });
    expect(await deleteBacnetDevice(f.deps, '127.0.0.5:47808', false)).toBe(true);
    expect(f.state().bacnetIpConfig).toEqual([device]);
    const write = f.calls.find((c) => c[0] === 'write')![1] as Record<string, unknown>;
    expect(Object.keys(write)).toHaveLength(9);
    expect(write.s7Config).toEqual([{ a: '1' }]);
    expect(f.toasts).toEqual(['confirm: 정말로 타겟: 127.0.0.5:47808 장치(또는 어댑터)를 삭제하시겠습니까?', 'success: 카테고리 삭제가 완료되었습니다.']);
  });
  it('MS/TP by network id; a failed save says so', async () => {
    const f = fakeDeps({ bacnetMstpConfig: [{ networkId: '12' }, { networkId: '13' }] }, { writes: [{ status: 'error', message: 'locked' }] });
    expect(await deleteBacnetDevice(f.deps, '12', true)).toBe(false);
    expect(f.state().bacnetMstpConfig).toEqual([{ networkId: '13' }]);
    expect(f.toasts.at(-1)).toBe('error: 삭제 실패 | locked');
  });
  it('a declined question changes nothing', async () => {
    const f = fakeDeps({ bacnetIpConfig: [adapter] });
    f.deps.confirm = async () => false;
    expect(await deleteBacnetDevice(f.deps, '127.0.0.5', false)).toBe(false);
    expect(f.state().bacnetIpConfig).toEqual([adapter]);
    expect(f.calls).toEqual([]);
  });
});
