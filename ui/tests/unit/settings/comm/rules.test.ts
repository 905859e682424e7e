import { describe, expect, it } from 'vitest';

import { translate } from '../../../../src/i18n/translate';
import { asList, defaultCommState, stateFromConfigs, type CommRecord, type CommState } from '../../../../src/settings/comm/commState';
import { confirmCheck, splitToken } from '../../../../src/settings/comm/confirmChecks';
import { intervalRefused, kMinIntervalMs } from '../../../../src/settings/comm/interval';
import {
  kConnectExceptionMap,
  kConnectFailureMap,
  kTestExceptionMap,
  kTestFailureMap,
  fill,
  mapMessage,
} from '../../../../src/settings/comm/messages';
import { enableNameKey, headerKey, shownByCatalogue, toggledCommType } from '../../../../src/settings/comm/pages';
import { addRecent, kRecentKeys, readList, rememberBacnetIp, rememberRecent } from '../../../../src/settings/comm/recent';
import {
  addedRecord,
  adapterIndexes,
  appendRegisteredDevices,
  bacnetRecordMatches,
  mergeMstpRouter,
  mstpRecordMatches,
  nextRtuPort,
  nextTcpIp,
  seedRecord,
  stripAdapterFields,
} from '../../../../src/settings/comm/records';
import { changedSince, takeSnapshot } from '../../../../src/settings/comm/snapshot';

const ko = (key: string) => translate('ko', key);
const ips = (...list: string[]) => list.map((ip) => ({ ip }));
const state = (over: Partial<CommState>): CommState => ({ ...defaultCommState(), ...over });

describe('add rules', () => {
  it.each([
    [[], '192.168.1.200'],
    [ips('192.168.1.101'), '192.168.1.200'],
    [ips('192.168.1.200'), '192.168.1.101'],
    [ips('192.168.1.200', '192.168.1.101'), '192.168.1.102'],
    [ips(' 192.168.1.200 ', '192.168.1.102'), '192.168.1.101'],
    [ips('192.168.1.200', '192.168.1.101', '192.168.1.102', '192.168.1.104'), '192.168.1.103'],
  ])('TCP after %j is %s', (list, want) => expect(nextTcpIp(list)).toBe(want));

  const ports = (...n: number[]) => n.map((i) => ({ port: `COM${i}` }));
  it.each([
    [[], 'COM1'],
    [ports(1, 2, 4), 'COM3'],
    [ports(2), 'COM1'],
    [ports(1, 2, 3, 4, 5, 6, 7, 8), 'COM9'],
    [[...ports(1, 2, 3, 4, 5, 6, 7, 8), { port: 'COM12' }], 'COM10'],
  ])('RTU after %j is %s', (list, want) => expect(nextRtuPort(list)).toBe(want));

  it.each([
    ['tcp', ips('192.168.1.200'), [], { ip: '192.168.1.101', port: '502', slaveId: '1', interval: '2000' }],
    ['rtu', [], [], { port: 'COM1', baudRate: '9600', dataBits: '8', stopBits: '1', parity: 'none', slaveId: '1', interval: '2000' }],
    ['bacnet_ip', [], ['127.0.0.9', '127.0.0.8'], { ip: '127.0.0.9', port: '47808' }],
    ['bacnet_ip', [], [], { ip: '', port: '47808' }],
    ['restapi', [], [], { endpointUrl: '', param: '/modbus/tags', writeParam: '/modbus/write', targetIp: '', slaveId: '1', interval: '2000', token: 'Bearer ' }],
    ['lonworks', [], [], { ip: '192.168.1.10', port: '1628', nodeId: '1', interval: '2000' }],
    ['development', [], [], undefined],
  ] as const)('add on %s', (page, list, recent, want) => {
    const got = addedRecord(page, list as CommRecord[], recent);
    expect(got).toEqual(want);
    // Field order is the order of the add button's record.
    if (want) expect(Object.keys(got!)).toEqual(Object.keys(want));
    // Every field is text.
    for (const v of Object.values(got ?? {})) expect(typeof v).toBe('string');
  });

  it.each([
    ['tcp', { ip: '192.168.1.200', port: '502', slaveId: '1', interval: '2000' }],
    ['rtu', { port: 'COM1', baudRate: '9600', dataBits: '8', stopBits: '1', parity: 'none', slaveId: '1', interval: '2000' }],
    ['bacnet_ip', { ip: '192.168.1.200', port: '47808' }],
    ['bacnet_mstp', { networkId: '12', macAddress: '1', interval: '2000' }],
    ['lonworks', { ip: '192.168.1.10', port: '1628', nodeId: '1', interval: '2000' }],
    ['development', undefined],
    ['s7', undefined],
  ])('seed of %s', (page, want) => expect(seedRecord(page)).toEqual(want));

  it('the REST seed holds only the endpoint address', () => expect(Object.keys(seedRecord('restapi')!)).toEqual(['endpointUrl']));
});

describe('BACnet/IP adapters and endpoints', () => {
  const endpoint = { ip: '127.0.0.5', port: '47808', deviceId: '1001', networkNumber: '5', macAddress: '0a', isEndpoint: true };
  const adapter = { ip: '127.0.0.5', port: '47808', localIp: '0.0.0.0' };

  it('strips the device fields from adapters only, keeping unknown keys and untouched records', () => {
    const dirty = { ...adapter, deviceId: '7', networkNumber: '2', macAddress: 'ff', note: 'kept' };
    const list = [dirty, endpoint, adapter];
    const out = stripAdapterFields(list);
    expect(out).toEqual([{ ...adapter, note: 'kept' }, endpoint, adapter]);
    expect(out[1]).toBe(endpoint);
    expect(out[2]).toBe(adapter);
    expect(list[0]).toBe(dirty);
    expect(dirty.deviceId).toBe('7');
  });

  it('an untouched list is returned as it is', () => {
    const list = [adapter, endpoint];
    expect(stripAdapterFields(list)).toBe(list);
  });

  it('lists only the adapters', () => expect(adapterIndexes([endpoint, adapter, { ...endpoint, isEndpoint: 'true' }, {}])).toEqual([1, 3]));

  it('registration appends each new deviceId once', () => {
    const fresh = [{ ...endpoint }, { ...endpoint, deviceId: '1002' }, { ...endpoint, deviceId: '1002' }];
    expect(appendRegisteredDevices([adapter, endpoint], fresh).map((r) => r.deviceId)).toEqual([undefined, '1001', '1002']);
  });

  const dev = (over: Record<string, unknown>) => ({ ...endpoint, ...over });
  // Rows: record, id, matches.
  it.each([
    [dev({}), '1001', true],
    [dev({}), '127.0.0.5', false],
    [dev({}), '127.0.0.5:47808', false],
    [adapter, '127.0.0.5', true],
    [adapter, '127.0.0.5:47808', true],
    [adapter, '127.0.0.5:47809', false],
    [{ ...adapter, deviceId: '1001' }, '1001', false],
    [{ port: '47808' }, ':47808', false],
    [dev({ deviceId: '' }), '', false],
  ])('device delete: %j named %s matches %s', (record, id, want) => expect(bacnetRecordMatches(record, id)).toBe(want));

  it('deleting an adapter leaves the devices registered through it', () => {
    const list = [adapter, dev({}), dev({ deviceId: '1002' })];
    expect(list.filter((r) => !bacnetRecordMatches(r, '127.0.0.5:47808'))).toEqual([dev({}), dev({ deviceId: '1002' })]);
    expect(list.filter((r) => !bacnetRecordMatches(r, '1002'))).toEqual([adapter, dev({})]);
  });

  it.each([
    [{ networkId: '12', routerIp: '127.0.0.5', deviceId: '3' }, '12', true],
    [{ networkId: '12', routerIp: '127.0.0.5', deviceId: '3' }, '127.0.0.5', true],
    [{ networkId: '12', routerIp: '127.0.0.5', deviceId: '3' }, '3', true],
    [{ networkId: '12' }, '1', false],
    [{ networkId: '12' }, '', false],
  ])('MS/TP delete: %j named %s matches %s', (record, id, want) => expect(mstpRecordMatches(record, id)).toBe(want));

  it.each([
    ['the adapter at its router address', { networkId: '12', routerIp: '127.0.0.6' }, '127.0.0.6'],
    ['the first adapter otherwise', { networkId: '12', routerIp: '127.0.0.99' }, '127.0.0.5'],
  ])('MS/TP merge takes %s', (_name, record, ip) => {
    const list = [{ ip: '127.0.0.5', port: '47808', deviceId: 'a', networkNumber: '1' }, { ip: '127.0.0.6', port: '47809', deviceId: 'b', networkNumber: '2' }];
    const merged = mergeMstpRouter(record, list);
    const from = list.find((r) => r.ip === ip)!;
    expect(merged).toEqual({ ...record, ip: from.ip, port: from.port, deviceId: from.deviceId, networkNumber: from.networkNumber });
  });
});

describe('loaded state', () => {
  it('wraps a stored object into a list and leaves keys the reply lacks', () => {
    const got = stateFromConfigs({ tcpConfig: { ip: '127.0.0.1', port: 502 }, commType: 'tcp', historyModels: [] });
    expect(got).toEqual({ commType: 'tcp', tcpConfig: [{ ip: '127.0.0.1', port: 502 }] });
  });
  it.each([
    [null, []],
    ['text', []],
    [[{ a: '1' }, 'x', null], [{ a: '1' }]],
  ])('list of %j', (value, want) => expect(asList(value)).toEqual(want));
  it('an empty enabled protocol reads as none', () => expect(stateFromConfigs({ commType: '' })).toEqual({ commType: null }));
});

describe('confirm checks, in order', () => {
  const marks = (r: ReturnType<typeof confirmCheck>) => r.marks ?? {};
  it.each([
    ['duplicate TCP addresses after trimming', state({ ui_commType: 'tcp', tcpConfig: ips('127.0.0.1', ' 127.0.0.1 ') }), 'comm.confirm.duplicateIp', {}],
    ['empty TCP addresses are not duplicates', state({ ui_commType: 'tcp', tcpConfig: ips('', '') }), undefined, {}],
    ['TCP duplicates only checked on the TCP page', state({ ui_commType: 'rtu', tcpConfig: ips('127.0.0.1', '127.0.0.1') }), undefined, {}],
    [
      'duplicate adapters; endpoints on the same address do not count',
      state({ ui_commType: 'bacnet_ip', bacnetIpConfig: [{ ip: '127.0.0.2', port: '1' }, { ip: '127.0.0.2', port: '2', isEndpoint: true }] }),
      undefined,
      {},
    ],
    [
      'duplicate adapters',
      state({ ui_commType: 'bacnet_ip', bacnetIpConfig: [{ ip: '127.0.0.2', port: '' }, { ip: '127.0.0.2', port: '1' }] }),
      'comm.confirm.duplicateIp',
      {},
    ],
    [
      'adapters without address or port are marked',
      state({ ui_commType: 'bacnet_ip', bacnetIpConfig: [{ ip: '', port: '47808' }, { ip: '127.0.0.3', port: ' ' }, { ip: '', isEndpoint: true }] }),
      undefined,
      { '0:ip': 'comm.mark.enter', '1:port': 'comm.mark.enter' },
    ],
    ['duplicate COM ports', state({ ui_commType: 'rtu', rtuConfig: [{ port: 'COM1' }, { port: 'COM1' }] }), 'comm.confirm.duplicatePort', {}],
    [
      'a REST token of only its scheme',
      state({ ui_commType: 'restapi', restapiConfig: [{ token: 'Bearer abc' }, { token: 'Bearer ' }, { token: 'Token  ' }] }),
      'comm.confirm.tokenRequired',
      { '1:token': 'comm.mark.required', '2:token': 'comm.mark.required' },
    ],
    ['a REST token without a scheme', state({ ui_commType: 'restapi', restapiConfig: [{ token: 'xyz' }] }), undefined, {}],
  ])('%s', (_name, s, alert, want) => {
    const got = confirmCheck(s);
    expect(got.alert).toBe(alert);
    expect(marks(got)).toEqual(want);
    expect(got.ok).toBe(alert === undefined && Object.keys(want).length === 0);
  });

  it.each([
    ['Bearer abc', 'Bearer ', 'abc'],
    ['Basic ', 'Basic ', ''],
    ['Token t', 'Token ', 't'],
    ['raw', '', 'raw'],
    [undefined, '', ''],
  ])('token %j splits into %j and %j', (token, scheme, value) => expect(splitToken(token)).toEqual({ scheme, value }));
});

describe('interval threshold', () => {
  it.each([
    ['tcp', '1999', true],
    ['tcp', '99', true],
    ['tcp', String(kMinIntervalMs), false],
    ['tcp', '', false],
    ['tcp', 'abc', false],
    ['rtu', '50', false],
  ])('page %s, first interval %j refused: %s', (page, interval, want) =>
    expect(intervalRefused(page, [{ interval }, { interval: '1' }])).toBe(want));
  it('the warning names the threshold', () => {
    expect(ko('settings.invalidInterval')).toContain(String(kMinIntervalMs));
    expect(translate('en', 'settings.invalidInterval')).toContain(String(kMinIntervalMs));
  });
});

describe('message maps', () => {
  it.each([
    ['Timeout or Refused (10061)', '연결 시간 초과 또는 거절됨. 설정/케이블 확인 요망'],
    ['Modbus Connection Failed', 'Modbus 연결 실패. 장비 응답 없음'],
    ['RTU 테스트는 지원되지 않습니다', '해당 프로토콜 테스트 지원 안됨'],
    ['IP and Port required', 'IP 주소/포트 번호 누락'],
    ['IP is required', 'IP 주소/포트 번호 누락'],
    ['PermissionError(13)', '접근 거부: 포트가 이미 사용 중이거나 권한 없음'],
    ['Access is denied.', '접근 거부: 포트가 이미 사용 중이거나 권한 없음'],
    ['FileNotFoundError', '해당 포트를 찾을 수 없음'],
    ['port COM7 does not exist', '해당 포트를 찾을 수 없음'],
    // The back end's answer: its own prefix is not said twice, the cause is said in words.
    ['연결 실패: Connection refused', ko('comm.cause.refused')],
    ['연결 실패: No route to host', ko('comm.cause.unreachable')],
    ['연결 타임아웃 (5초)', ko('comm.cause.timeout')],
    ['연결 실패: Protocol error', 'Protocol error'],
  ])('test failure %j', (message, want) => expect(mapMessage(kTestFailureMap, message, ko)).toBe(want));

  it.each([
    ['Timeout or Refused', '연결 시간 초과 또는 거절됨'],
    ['Network Error', '서버 통신 오류'],
    ['boom', 'boom'],
  ])('test exception %j', (message, want) => expect(mapMessage(kTestExceptionMap, message, ko)).toBe(want));

  it.each([
    ['Timeout or Refused', '연결 시간 초과 또는 거절됨. 장치의 IP/포트 또는 포트 설정을 확인하세요.'],
    ['Modbus Connection Failed', 'Modbus 연결 실패. 시뮬레이터 또는 PLC가 실행 중인지 확인하세요.'],
    ['Unsupported protocol: s7', '해당 프로토콜은 현재 지원되지 않습니다.'],
    ['PermissionError', '접근 거부: 사용하려는 포트(COM 등)가 이미 다른 프로그램에서 사용 중일 수 있습니다.'],
    ['Access is denied', '접근 거부: 사용하려는 포트(COM 등)가 이미 다른 프로그램에서 사용 중일 수 있습니다.'],
    ['FileNotFoundError', '설정된 포트(COM 등)를 찾을 수 없습니다. 연결을 확인하세요.'],
    ['does not exist', '설정된 포트(COM 등)를 찾을 수 없습니다. 연결을 확인하세요.'],
    ['IP is required', 'IP is required'],
  ])('connect failure %j', (message, want) => expect(mapMessage(kConnectFailureMap, message, ko)).toBe(want));

  it.each([
    ['Timeout or Refused', '연결 시간 초과 또는 거부됨'],
    ['Network Error', '네트워크 오류 - 백엔드 서버에 연결할 수 없습니다'],
    ['timeout of 5000ms exceeded', 'timeout of 5000ms exceeded'],
  ])('connect exception %j', (message, want) => expect(mapMessage(kConnectExceptionMap, message, ko)).toBe(want));
});

describe('change detection on close', () => {
  const base = state({ ui_commType: 'tcp', commType: 'tcp', tcpConfig: [{ ip: '127.0.0.1', port: '502' }] });
  it.each([
    ['nothing', (s: CommState) => s, false],
    ['a page change only', (s: CommState) => ({ ...s, ui_commType: 'rtu' }), false],
    ['the enabled protocol only', (s: CommState) => ({ ...s, commType: null }), true],
    ['a field', (s: CommState) => ({ ...s, tcpConfig: [{ ip: '127.0.0.1', port: '503' }] }), true],
    ['an added record', (s: CommState) => ({ ...s, rtuConfig: [{ port: 'COM1' }] }), true],
    ['s7Config, which no page edits', (s: CommState) => ({ ...s, s7Config: [{ ip: '127.0.0.1' }] }), false],
  ])('%s -> changed %s', (_name, edit, want) => {
    const snap = takeSnapshot(base);
    expect(changedSince(snap, edit(base))).toBe(want);
  });
  it('the copy is deep: editing a record in place is still seen', () => {
    const s = structuredClone(base);
    const snap = takeSnapshot(s);
    s.tcpConfig[0]!.port = '9';
    expect(changedSince(snap, s)).toBe(true);
    expect(snap.tcpConfig[0]!.port).toBe('502');
  });
});

describe('recent lists', () => {
  const storage = (data: Record<string, string> = {}) => ({ data, read: (k: string) => data[k] ?? null, write: (k: string, v: string) => void (data[k] = v) });

  it.each([
    [[], ['a', 'b', 'a', ''], ['a', 'b']],
    [['a'], ['b', 'a'], ['a', 'b']],
    [['1', '2', '3', '4', '5', '6', '7', '8', '9', '10'], ['11', '3'], ['2', '3', '4', '5', '6', '7', '8', '9', '10', '11']],
  ])('%j + %j = %j', (list, values, want) => expect(addRecent(list, values)).toEqual(want));

  it('keeps addresses, ports, URLs and GET paths of their lists, never tokens', () => {
    const s = storage({ [kRecentKeys.ips]: '{broken' });
    rememberRecent(
      s,
      state({
        tcpConfig: [{ ip: '127.0.0.1', port: '502', token: 'Bearer secret-1' }],
        bacnetIpConfig: [{ ip: '127.0.0.2', port: '47808' }],
        rtuConfig: [{ port: 'COM3' }],
        restapiConfig: [{ endpointUrl: 'http://127.0.0.1:9', param: '/modbus/tags', writeParam: '/w', token: 'Bearer secret-2' }],
      }),
    );
    expect(readList(s, kRecentKeys.ips)).toEqual(['127.0.0.1', '127.0.0.2']);
    expect(readList(s, kRecentKeys.ports)).toEqual(['502', '47808']);
    expect(readList(s, kRecentKeys.urls)).toEqual(['http://127.0.0.1:9']);
    expect(readList(s, kRecentKeys.params)).toEqual(['/modbus/tags']);
    expect(JSON.stringify(s.data)).not.toMatch(/secret|COM3|\/w"/);
  });

  it.each([
    [[], '127.0.0.1', ['127.0.0.1']],
    [['a', 'b'], 'b', ['b', 'a']],
    [['a'], '  ', ['a']],
    [['1', '2', '3', '4', '5', '6', '7', '8', '9', '10'], 'n', ['n', '1', '2', '3', '4', '5', '6', '7', '8', '9']],
  ])('BACnet %j + %j newest first = %j', (list, ip, want) => expect(rememberBacnetIp(list, ip)).toEqual(want));
});

describe('pages', () => {
  it.each([
    ['tcp', 'Modbus TCP/IP 설정', 'Modbus TCP/IP'],
    ['bacnet_ip', 'BACnet/IP & MS/TP 설정', 'BACnet/IP'],
    ['rtu', 'Modbus RTU 설정', 'Modbus RTU'],
    ['restapi', 'REST API 구성', 'REST API'],
    ['lonworks', 'Lonworks 설정', 'Lonworks'],
    ['development', '개발 시뮬레이션', '개발 시뮬레이션'],
    ['plugin_manager', '플러그인 관리', 'BACnet MS/TP'],
    ['main', '통신 설정', 'BACnet MS/TP'],
  ])('%s: header %s, enable bar names %s', (page, header, name) => {
    expect(ko(headerKey(page))).toBe(header);
    expect(fill(ko('comm.enableBar'), { name: ko(enableNameKey(page)) })).toBe(`클릭하여 ${name} 통신 켜기`);
  });

  const cat = [
    { id: 'modbus', installed: false },
    { id: 'restapi', installed: true },
  ];
  it.each([
    [cat, 'tcp', false],
    [cat, 'rtu', false],
    [cat, 'modbus', false],
    [cat, 'restapi', true],
    [cat, 'lonworks', true],
    [cat, 'bacnet_ip', true],
    [cat, 'development', true],
    [[], 'tcp', true],
    [[{ id: 'bacnet', installed: false }], 'bacnet_ip', true],
  ])('catalogue %j shows %s: %s', (catalogue, id, want) => expect(shownByCatalogue(catalogue, id)).toBe(want));

  it.each([
    [null, 'tcp', 'tcp'],
    ['tcp', 'tcp', null],
    ['rtu', 'tcp', 'tcp'],
  ])('switch with %j on page %s gives %j', (commType, page, want) => expect(toggledCommType(commType, page)).toBe(want));
});
