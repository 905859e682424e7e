import { describe, expect, it } from 'vitest';

import {
  BurstLimiter,
  chooseRoad,
  deviceValue,
  lockTimeMs,
  modbusEndpoint,
  needsApproval,
  registerFor,
  roadCAddress,
  twoDecimals,
  writeValue,
  type CommSettings,
} from '../../../../src/canvas/runtime/controlRules';

describe('burst limit', () => {
  // Times (ms) of the writes of one key, and whether each is admitted.
  it.each([
    ['four quick writes, then one 5.1 s after the first', [0, 20, 40, 60, 5100], [true, true, true, false, true]],
    ['the refused write still counts', [0, 1000, 2000, 3000, 5100], [true, true, true, false, false]],
    ['a write exactly 5 s old still counts', [0, 0, 0, 5000], [true, true, true, false]],
    ['writes spread over more than 5 s', [0, 2000, 4000, 6000, 8000, 10000], [true, true, true, true, true, true]],
  ])('%s', (_name, times, want) => {
    const limiter = new BurstLimiter();
    expect(times.map((t) => limiter.admit('BO_pump', t))).toEqual(want);
  });

  it('keys are counted apart', () => {
    const limiter = new BurstLimiter();
    for (const t of [0, 1, 2]) limiter.admit('BO_a', t);
    expect([limiter.admit('BO_b', 3), limiter.admit('BO_a', 3)]).toEqual([true, false]);
  });
});

describe('approval', () => {
  it.each([
    [false, 'AO', true],
    [false, 'DO', true],
    [false, 'BO', true],
    [false, 'SV', true],
    [false, 'BI', false],
    [false, 'VA', false],
    [true, 'AO', false],
    [true, 'BO', false],
  ])('desktop %s, %s -> %s', (desktop, type, want) => expect(needsApproval(desktop, type)).toBe(want));
});

describe('lock time', () => {
  it.each<[string, CommSettings, number]>([
    ['Modbus', { commType: 'rtu' }, 4000],
    ['REST, interval 30000', { commType: 'restapi', restapiConfig: [{ interval: 30000 }] }, 35000],
    ['REST, interval 5000', { commType: 'restapi', restapiConfig: [{ interval: 5000 }] }, 15000],
    ['REST, interval as text', { commType: 'restapi', restapiConfig: [{ interval: '20000' }] }, 25000],
    ['REST, interval not a number', { commType: 'restapi', restapiConfig: [{ interval: 'soon' }] }, 15000],
    ['REST without configuration', { commType: 'restapi' }, 15000],
    ['REST enabled over a selected Modbus type', { enabledCommType: 'restapi', commType: 'tcp', restapiConfig: [{ interval: 60000 }] }, 65000],
    ['REST selected but Modbus enabled', { enabledCommType: 'tcp', commType: 'restapi', restapiConfig: [{ interval: 60000 }] }, 4000],
  ])('%s', (_name, comm, want) => expect(lockTimeMs(comm)).toBe(want));
});

describe('register address', () => {
  it.each([
    [40010, 'AO', { register: 9, fc: 6 }],
    [40001, 'BO', { register: 0, fc: 6 }],
    [40000, 'AO', { register: 0, fc: 6 }],
    [49999, 'AO', { register: 9998, fc: 6 }],
    [10, 'AO', { register: 9, fc: 6 }],
    [10, 'AI', { register: 9, fc: 6 }],
    [10, 'BO', { register: 9, fc: 5 }],
    [1, 'DO', { register: 0, fc: 5 }],
    [0, 'AO', { register: 0, fc: 6 }],
    [-3, 'BO', { register: 0, fc: 5 }],
    [25000, 'AO', { register: 24999, fc: 6 }],
    [50000, 'BO', { register: 49999, fc: 5 }],
    [30005, 'AO', { readOnly: true }],
    [30000, 'AO', { readOnly: true }],
    [39999, 'AO', { readOnly: true }],
    [10001, 'BO', { readOnly: true }],
    [19999, 'BO', { readOnly: true }],
    [20000, 'BO', { register: 19999, fc: 5 }],
  ])('%d on %s', (address, type, want) => expect(registerFor(address, type)).toEqual(want));
});

describe('road choice', () => {
  const rtu: CommSettings = { commType: 'rtu' };
  const tcp: CommSettings = { commType: 'tcp' };
  const rest: CommSettings = { commType: 'restapi' };
  const bacnet: CommSettings = { enabledCommType: 'bacnet_ip', commType: 'tcp' };
  const plain = { address: '40010' };
  const noAddress = { address: 'AI_3' };
  it.each<[string, boolean, CommSettings, string, Record<string, unknown>, string]>([
    ['desktop rtu Modbus address', true, rtu, 'AO', plain, 'A'],
    ['desktop tcp Modbus address', true, tcp, 'BO', plain, 'A'],
    ['desktop tcp selected, rtu enabled', true, { enabledCommType: 'rtu', commType: 'tcp' }, 'AO', noAddress, 'C'],
    ['desktop rtu, address not numeric', true, rtu, 'AO', noAddress, 'C'],
    ['desktop rtu, address 0', true, rtu, 'AO', { address: '0' }, 'C'],
    ['desktop rtu, address with a fraction', true, rtu, 'AO', { address: '40010.5' }, 'C'],
    ['desktop tcp, address not numeric', true, tcp, 'AO', noAddress, 'B'],
    ['desktop rtu virtual VA', true, rtu, 'VA', plain, 'B'],
    ['desktop rtu virtual VD', true, rtu, 'VD', plain, 'B'],
    ['desktop rtu virtual SV', true, rtu, 'SV', plain, 'B'],
    ['desktop rtu BACnet port', true, rtu, 'AO', { address: '5', comm_port: 'bacnet:1001' }, 'B'],
    ['desktop BACnet enabled', true, bacnet, 'AO', plain, 'B'],
    ['desktop BACnet MS/TP enabled', true, { enabledCommType: 'bacnet_mstp', commType: 'rtu' }, 'AO', plain, 'B'],
    ['desktop port "BACnet" is not BACnet', true, rtu, 'AO', { address: '5', comm_port: 'BACnet' }, 'A'],
    ['desktop restapi', true, rest, 'AO', plain, 'B'],
    ['desktop no type', true, {}, 'AO', plain, 'B'],
    ['browser rtu Modbus address', false, rtu, 'AO', plain, 'B'],
    ['browser rtu no address', false, rtu, 'AO', noAddress, 'B'],
    ['browser tcp', false, tcp, 'BO', plain, 'B'],
    ['browser restapi', false, rest, 'AO', plain, 'B'],
    ['browser bacnet', false, bacnet, 'AO', plain, 'B'],
  ])('%s -> %s', (_name, desktop, comm, type, record, want) => expect(chooseRoad(desktop, type, record, comm)).toBe(want));
});

describe('where a direct write goes', () => {
  it.each<[string, Record<string, unknown>, CommSettings, boolean, { port: string; slaveId: number }]>([
    ['tag port and slave', { comm_port: '10.0.0.5:1502', slave_id: '7' }, { tcpConfig: [{ ip: '127.0.0.2', slaveId: 3 }] }, true, { port: '10.0.0.5:1502', slaveId: 7 }],
    ['TCP configuration', {}, { tcpConfig: [{ ip: '127.0.0.2', port: 1502, slaveId: 3 }] }, true, { port: '127.0.0.2:1502', slaveId: 3 }],
    ['TCP configuration without port', {}, { tcpConfig: [{ ip: '127.0.0.2' }] }, true, { port: '127.0.0.2:502', slaveId: 1 }],
    ['TCP without configuration', {}, {}, true, { port: '127.0.0.1:502', slaveId: 1 }],
    ['RTU configuration', {}, { rtuConfig: [{ port: '/dev/ttyUSB0', slaveId: '2' }] }, false, { port: '/dev/ttyUSB0', slaveId: 2 }],
    ['RTU tag port', { comm_port: 'COM3' }, { rtuConfig: [{ port: 'COM1' }] }, false, { port: 'COM3', slaveId: 1 }],
    ['RTU without configuration', { comm_port: '' }, {}, false, { port: 'COM1', slaveId: 1 }],
  ])('%s', (_name, record, comm, tcpRoad, want) => expect(modbusEndpoint(record, comm, tcpRoad)).toEqual(want));

  it.each([
    [{ address: '40010' }, 'AO_1', 40010],
    [{ address: '0' }, 'AO_1', 0],
    [{ address: '' }, 'AO:40020', 40020],
    [{}, '40030', 40030],
    [{ address: 'x' }, 'AO:x', undefined],
    [{}, 'pump', undefined],
  ])('road C address of %j, %s -> %s', (record, id, want) => expect(roadCAddress(record, id)).toBe(want));
});

describe('write value', () => {
  const tagExpr = { write_expr: 'x*10' };
  it.each<[string, unknown, Record<string, unknown> | undefined, Record<string, unknown>, boolean, unknown]>([
    ['tag expression on a direct road', 2.5, undefined, tagExpr, true, 25],
    ['tag expression left to the control route', 2, undefined, tagExpr, false, 2],
    ['symbol expression first, on every road', 2, { style: { writeExpression: 'x+1' } }, tagExpr, false, 3],
    ['symbol expression over the tag one', 2, { style: { writeExpression: 'x+1' } }, tagExpr, true, 3],
    ['numeric text', '4', undefined, tagExpr, true, 40],
    ['not numeric: sent as given', 'ON', undefined, tagExpr, true, 'ON'],
    ['failing expression: sent as given', 2, { style: { writeExpression: 'x +' } }, {}, true, 2],
    ['expression giving a boolean: sent as given', 2, undefined, { write_expr: 'x > 1' }, true, 2],
    ['blank expression counts as none', 2, { style: { writeExpression: ' ' } }, tagExpr, true, 20],
    ['no expression', 7, undefined, {}, true, 7],
  ])('%s', (_name, value, meta, record, here, want) => expect(writeValue(value, meta, record, here)).toBe(want));
});

describe('device value of the direct roads', () => {
  // Entry and tag, and the number the control route would hand the device for the same entry
  // (the value road B sends, then the tag's write expression to two decimals, else 1/scale).
  it.each<[string, unknown, Record<string, unknown> | undefined, Record<string, unknown>, unknown]>([
    ['tag expression', 2, undefined, { write_expr: 'x*10' }, 20],
    ['expression result to two decimals', 0.29, undefined, { write_expr: 'x*100' }, 29],
    ['a third to two decimals', 1, undefined, { write_expr: 'x/3' }, 0.33],
    ['inverse scale', 50, undefined, { scale: 10 }, 5],
    ['scale as text', 50, undefined, { scale: '2.5' }, 20],
    ['scale with an expression: only the expression', 50, undefined, { write_expr: 'x+1', scale: 10 }, 51],
    ['blank expression: neither applies', 50, undefined, { write_expr: '  ', scale: 10 }, 50],
    ['empty expression: the scale applies', 50, undefined, { write_expr: '', scale: 10 }, 5],
    ['scale 1, 0 or negative: unchanged', 50, undefined, { scale: -2 }, 50],
    ['integer result kept whole', 7, undefined, { write_expr: '3' }, 3],
    ['boolean result: the value', 7, undefined, { write_expr: 'x > 1' }, 7],
    ['failing expression: the value', 7, undefined, { write_expr: 'x +' }, 7],
    ['symbol expression first, then the tag', 2, { style: { writeExpression: 'x+1' } }, { write_expr: 'x*10' }, 30],
    ['symbol expression, then the scale', 40, { style: { writeExpression: 'x*2' } }, { scale: 10 }, 8],
    ['numeric text', '4', undefined, { write_expr: 'x*10' }, 40],
    ['not numeric: sent as given', 'ON', undefined, { scale: 10 }, 'ON'],
  ])('%s', (_name, value, meta, record, want) => expect(deviceValue(value, meta, record)).toBe(want));

  it.each([
    [2.675, 2.67], // the binary value lies below the half
    [0.125, 0.12],
    [0.375, 0.38],
    [-0.125, -0.12],
    [1.005, 1],
    [12.5, 12.5],
  ])('two decimals of %s -> %s', (v, want) => expect(twoDecimals(v)).toBe(want));
});
