import { describe, expect, it, vi } from 'vitest';

import { harness, httpError, ko } from './harness';

// A failed write ends its hold at once; the entry itself goes with the next poll's answer.
const liveHolds = (h: ReturnType<typeof harness>) =>
  Object.fromEntries(Object.entries(h.store.locks ?? {}).filter(([, lock]) => lock.expiresAt >= h.clock.now));

const rtuDesktop = { isDesktop: true, comm: { commType: 'rtu', rtuConfig: [{ port: 'COM4', slaveId: 2 }] } };

describe('controlWrite: burst and approval', () => {
  it.each([
    ['quick clicks, fifth 5.1 s after the first', [0, 20, 40, 60, 5100], ['written', 'written', 'written', 'refused', 'written']],
    ['steady clicks, fifth 5.1 s after the first', [0, 1000, 2000, 3000, 5100], ['written', 'written', 'written', 'refused', 'refused']],
  ])('%s', async (_name, times, want) => {
    const h = harness({ tags: { BO: { pump: { value: '0.0' } } } });
    const start = h.clock.now;
    const outcomes: string[] = [];
    for (const t of times) {
      h.clock.now = start + t;
      outcomes.push(await h.writer.controlWrite('BO', 'pump', 1));
    }
    expect(outcomes).toEqual(want);
    const refused = want.filter((o) => o === 'refused').length;
    expect(h.posted).toHaveLength(want.length - refused);
    expect(h.logs).toEqual(
      Array(refused).fill({ tag: 'BO_pump', action: 'Control Blocked', value: '1', status: 'blocked', message: 'Too many requests in 5s' }),
    );
    expect(h.toasts.filter((t) => t.type === 'error').map((t) => t.message)).toEqual(Array(refused).fill(ko('control.burstBlocked')));
  });

  it.each([
    ['browser AO', false, 'AO', true],
    ['browser BO', false, 'BO', true],
    ['browser BI', false, 'BI', false],
    ['desktop AO', true, 'AO', false],
  ])('%s asks for approval: %s', async (_name, isDesktop, type, asked) => {
    const h = harness({ isDesktop, comm: { commType: 'restapi' } });
    await h.writer.controlWrite(type, 't1', 5);
    expect(h.approvals).toEqual(asked ? [{ key: `${type}_t1`, value: 5, target: { name: 't1', unit: '' } }] : []);
  });

  it('the approval names the tag by its name and the unit of the value; a set-point that asked itself is not asked again', async () => {
    const h = harness({ tags: { AO: { sp: { name: 'Supply setpoint', unit: '℃', value: '20.0' } } } });
    await h.writer.controlWrite('AO', 'sp', 25);
    await h.writer.controlWrite('AO', 'sp', 26, { style: { unit: '°F' } });
    await h.writer.controlWrite('AO', 'sp', 27, { approved: true });
    expect(h.approvals).toEqual([
      { key: 'AO_sp', value: 25, target: { name: 'Supply setpoint', unit: '℃' } },
      { key: 'AO_sp', value: 26, target: { name: 'Supply setpoint', unit: '°F' } },
    ]);
    expect(h.posted.map((p) => (p.body as { value: unknown }).value)).toEqual([25, 26, 27]);
  });

  it('a window that may not write says why before asking anything, writes nothing and counts no burst', async () => {
    const h = harness({ refusal: 'monitoring only', tags: { AO: { sp: { value: '20.0' } } } });
    for (let i = 0; i < 5; i++) expect(await h.writer.controlWrite('AO', 'sp', 25)).toBe('refused');
    expect([h.approvals, h.posted, h.logs, h.store.locks]).toEqual([[], [], [], undefined]);
    expect(h.toasts).toEqual(Array(5).fill({ type: 'error', message: 'monitoring only' }));
  });

  it('a cancelled approval writes nothing and leaves the value', async () => {
    const h = harness({ approve: false, tags: { AO: { sp: { value: '20.0' } } } });
    expect(await h.writer.controlWrite('AO', 'sp', 25)).toBe('refused');
    expect(h.posted).toEqual([]);
    expect(h.store.nested!.AO!.sp!.value).toBe('20.0');
    expect(h.store.locks).toBeUndefined();
    expect(h.logs).toEqual([{ tag: 'AO_sp', action: 'Control Cancelled', value: '25', status: 'warning', message: 'User cancelled approval' }]);
  });
});

describe('controlWrite: road A', () => {
  const tags = { AO: { sp: { address: '40010', write_expr: 'x*10', value: '0.0' } } };

  it('writes the register with the expression applied, holds the value and polls 200 ms later', async () => {
    const h = harness({ ...rtuDesktop, tags, invoke: { write_native_modbus: () => true } });
    expect(await h.writer.controlWrite('AO', 'sp', 2.5)).toBe('written');
    expect(h.invoked).toEqual([{ command: 'write_native_modbus', args: ['COM4', 2, 6, 9, 25, undefined, 'sp'] }]);
    expect(h.store.locks).toEqual({ sp: { value: 2.5, expiresAt: h.clock.now + 4000 } });
    expect(h.store.values).toEqual({ sp: 2.5 });
    expect(h.store.nested!.AO!.sp!.value).toBe(2.5);
    expect(h.events.tagsUpdated).toBe(1);
    expect(h.toasts).toEqual([{ type: 'success', message: '하드웨어 제어 성공' }]);
    expect(h.logs).toEqual([{ tag: 'AO_sp', action: 'Modbus Write', value: 25, status: 'normal', message: 'Native Modbus write success' }]);
    expect(h.events.polls).toBe(0);
    h.advance(199);
    expect(h.events.polls).toBe(0);
    h.advance(1);
    expect(h.events.polls).toBe(1);
  });

  it.each([
    ['no answer', () => false, '통신 문제: 하드웨어 제어 실패 (응답 없음)', 'No response from device'],
    [
      'time-out',
      () => {
        throw 'write request timed out after 5 s';
      },
      '통신 문제: 하드웨어 제어 실패 (엔진 응답 시간 초과)',
      'Hardware write error: 엔진 응답 시간 초과',
    ],
    [
      'refusal',
      () => {
        throw new Error('Invalid port format');
      },
      '통신 문제: 하드웨어 제어 실패 (Invalid port format)',
      'Hardware write error: Invalid port format',
    ],
    [
      'a value the data type cannot hold',
      () => {
        throw "Modbus write refused: tag 'sp' is Int16 and holds -32768 to 32767, not 70000";
      },
      "통신 문제: 하드웨어 제어 실패 (Modbus write refused: tag 'sp' is Int16 and holds -32768 to 32767, not 70000)",
      "Hardware write error: Modbus write refused: tag 'sp' is Int16 and holds -32768 to 32767, not 70000",
    ],
  ])('%s: releases the value, polls at once, tells why', async (_name, answer, toast, logMessage) => {
    const h = harness({ ...rtuDesktop, tags, invoke: { write_native_modbus: answer } });
    expect(await h.writer.controlWrite('AO', 'sp', 2)).toBe('failed');
    expect(liveHolds(h)).toEqual({});
    expect(h.events.polls).toBe(1);
    expect(h.toasts).toEqual([{ type: 'error', message: toast }]);
    expect(h.logs).toEqual([{ tag: 'AO_sp', action: 'Modbus Write', value: 20, status: 'warning', message: logMessage }]);
  });

  it('sends the tag\'s data type and logs the value the device now holds', async () => {
    const h = harness({
      ...rtuDesktop,
      tags: { AO: { sp: { address: '40010', data_type: 'Int16', value: '0.0' } } },
      invoke: { write_native_modbus: () => 13 },
    });
    expect(await h.writer.controlWrite('AO', 'sp', 12.7)).toBe('written');
    expect(h.invoked).toEqual([{ command: 'write_native_modbus', args: ['COM4', 2, 6, 9, 12.7, 'Int16', 'sp'] }]);
    expect(h.toasts).toEqual([{ type: 'success', message: '하드웨어 제어 성공' }]);
    expect(h.logs).toEqual([{ tag: 'AO_sp', action: 'Modbus Write', value: 13, status: 'normal', message: 'Native Modbus write success' }]);
  });

  // A TCP tag names its device by "host:port" (discovery's form), by a label, or by its host
  // alone (an older discovery); the write always gets a host and a port.
  it.each([
    ['host and port, as it is', '127.0.0.1:17501', '127.0.0.1:17501', 4],
    ['the host alone: the port of the device there', '127.0.0.1', '127.0.0.1:17501', 4],
    ['a label', 'PLC9', '127.0.0.9:1502', 9],
    ['none: the first device', undefined, '127.0.0.3:502', 1],
    ['an unknown name: the first device', 'elsewhere', '127.0.0.3:502', 1],
  ])('TCP port of %s', async (_name, commPort, port, slaveId) => {
    const comm = {
      commType: 'tcp',
      tcpConfig: [{ ip: '127.0.0.3' }, { ip: '127.0.0.1', port: '17501', slaveId: '4' }, { ip: '127.0.0.9', port: 1502, slaveId: 9, port_label: 'PLC9' }],
    };
    const record = commPort === undefined ? { address: '40001' } : { address: '40001', comm_port: commPort };
    const h = harness({ isDesktop: true, comm, tags: { AO: { sp: { ...record, value: '0.0' } } }, invoke: { write_native_modbus: () => 5 } });
    expect(await h.writer.controlWrite('AO', 'sp', 5)).toBe('written');
    expect(h.invoked).toEqual([{ command: 'write_native_modbus', args: [port, slaveId, 6, 0, 5, undefined, 'sp'] }]);
  });

  // The device gets what the control route would give it for the same tag and entry.
  it.each([
    ['the inverse scale', { address: '40010', scale: 10 }, 50, 5],
    ['the expression result to two decimals', { address: '40010', write_expr: 'x*100' }, 0.29, 29],
  ])('writes %s, as road B would', async (_name, record, entered, sent) => {
    const h = harness({ ...rtuDesktop, tags: { AO: { sp: { ...record, value: '0.0' } } }, invoke: { write_native_modbus: () => true } });
    expect(await h.writer.controlWrite('AO', 'sp', entered)).toBe('written');
    expect(h.invoked).toEqual([{ command: 'write_native_modbus', args: ['COM4', 2, 6, 9, sent, undefined, 'sp'] }]);
    expect(h.store.values).toEqual({ sp: entered });
  });

  it.each([
    ['input register', 'A', { address: '30005' }],
    ['discrete input', 'A', { address: '10003' }],
    ['input register from the tag id', 'C', { address: '' }],
  ])('a write to a read-only %s is refused before anything is shown (road %s)', async (_name, _road, record) => {
    const h = harness({ ...rtuDesktop, tags: { AI: { 'AI:30007': { ...record, value: '1.0' } } } });
    expect(await h.writer.controlWrite('AI', 'AI:30007', 5)).toBe('refused');
    expect(h.invoked).toEqual([]);
    expect(h.store.locks).toBeUndefined();
    expect(h.events.tagsUpdated).toBe(0);
    expect(h.toasts).toEqual([{ type: 'error', message: ko('control.readOnlyAddress') }]);
  });

  it('a desktop RTU tag with no address anywhere is refused', async () => {
    const h = harness({ ...rtuDesktop, tags: { BO: { pump: { address: '' } } } });
    expect(await h.writer.controlWrite('BO', 'pump', 1)).toBe('refused');
    expect(h.invoked).toEqual([]);
    expect(h.toasts).toEqual([{ type: 'error', message: ko('control.noAddress') }]);
  });

  it("a failed write keeps a later write's value on screen", async () => {
    let answer: (ok: boolean) => void = () => {};
    const h = harness({ ...rtuDesktop, tags, invoke: { write_native_modbus: () => new Promise((r) => (answer = r)) } });
    const first = h.writer.controlWrite('AO', 'sp', 1);
    await vi.waitFor(() => expect(h.invoked).toHaveLength(1));
    const firstAnswer = answer;
    const second = h.writer.controlWrite('AO', 'sp', 3);
    await vi.waitFor(() => expect(h.store.locks!.sp!.value).toBe(3));
    firstAnswer(false);
    expect(await first).toBe('failed');
    expect(h.store.locks!.sp!.value).toBe(3);
    await vi.waitFor(() => expect(h.invoked).toHaveLength(2));
    answer(true);
    expect(await second).toBe('written');
  });
});

describe('controlWrite: road B', () => {
  it('writes of one tag go out in the order asked, each after the answer to the one before; another tag does not wait', async () => {
    const pending: Array<{ id: string; answer: () => void }> = [];
    const post = (body: unknown) =>
      new Promise((resolve) => pending.push({ id: (body as { id: string }).id, answer: () => resolve({ status: 'success' }) }));
    const h = harness({ comm: { commType: 'tcp' }, http: { '/control': post } });
    const sent = (id: string) => h.posted.map((p) => p.body as { id: string; value: unknown }).filter((b) => b.id === id).map((b) => b.value);
    const answer = (id: string) => pending.splice(pending.findIndex((p) => p.id === id), 1)[0]!.answer();
    const writes = [1, 2, 3].map((value) => h.writer.controlWrite('BI', 'run', value));
    const other = h.writer.controlWrite('BI', 'fan', 1);
    await vi.waitFor(() => expect([sent('run'), sent('fan')]).toEqual([[1], [1]]));
    // The last value asked is on screen while the first is still out.
    expect(h.store.locks!.run!.value).toBe(3);
    answer('run');
    await vi.waitFor(() => expect(sent('run')).toEqual([1, 2]));
    answer('run');
    await vi.waitFor(() => expect(sent('run')).toEqual([1, 2, 3]));
    answer('run');
    answer('fan');
    expect(await Promise.all([...writes, other])).toEqual(['written', 'written', 'written', 'written']);
  });

  it.each([
    ['the tag expression is left to the route', undefined, 2, 2],
    ['the symbol expression applies in front', { style: { writeExpression: 'x/2' } }, 3, 1.5],
  ])('%s', async (_name, meta, value, sent) => {
    const h = harness({ comm: { commType: 'tcp' }, tags: { BI: { t: { address: '5', write_expr: 'x*10' } } }, user: 'op1' });
    expect(await h.writer.controlWrite('BI', 't', value, meta)).toBe('written');
    expect(h.posted).toEqual([{ path: '/control', body: { type: 'BI', id: 't', value: sent }, headers: { 'X-User-Id': 'op1' } }]);
    expect(h.toasts).toEqual([{ type: 'success', message: '제어 성공 및 하드웨어 피드백 수신 확인' }]);
    expect(h.events.polls).toBe(1);
  });

  it.each([
    ['an error reply', () => ({ status: 'error', message: 'Tag not found' }), '통신 문제: 제어 실패 (Tag not found)'],
    ['an error reply without message', () => ({ status: 'error' }), '통신 문제: 제어 실패 (응답 없음)'],
    ['an HTTP refusal', httpError('Request failed with status code 422', 422), '통신 문제: 제어 실패 (Request failed with status code 422)'],
    ['a refusal of the account', httpError('Permission denied', 403), ko('control.refused.monitoringOnly').replace('{user}', '')],
    ['the web server in monitoring-only mode', () => ({ status: 'error', message: '웹 원격 제어가 비활성화되어 있습니다. (모니터링 전용)' }), ko('control.refused.webMonitorOnly')],
    [
      'no answer at all',
      () => {
        throw new TypeError('Failed to fetch');
      },
      '통신 문제: 하드웨어 제어 중 시스템 오류가 발생했습니다.',
    ],
  ])('%s releases the value', async (_name, reply, toast) => {
    const h = harness({ comm: { commType: 'tcp' }, http: { '/control': reply } });
    expect(await h.writer.controlWrite('BI', 't', 1)).toBe('failed');
    expect(h.posted[0]!.headers).toEqual({ 'X-User-Id': 'unknown' });
    expect(liveHolds(h)).toEqual({});
    expect(h.events.polls).toBe(1);
    expect(h.toasts).toEqual([{ type: 'error', message: toast }]);
  });

  it.each([
    [30000, 35000],
    [5000, 15000],
  ])('a REST device polled every %d ms holds the entered value for %d ms', async (interval, held) => {
    const h = harness({ isDesktop: true, comm: { commType: 'restapi', restapiConfig: [{ interval }] } });
    await h.writer.controlWrite('AO', 'r1', 7);
    expect(h.store.locks!.r1!.expiresAt - h.clock.now).toBe(held);
  });

  it.each([
    [1, 'Pump on'],
    [0, 'Pump off'],
    ['true', 'Pump on'],
    [false, 'Pump off'],
  ])('the symbol texts announce %j as %s', async (value, text) => {
    const h = harness({ comm: { commType: 'tcp' } });
    await h.writer.controlWrite('BI', 'p', value, { toastOn: 'Pump on', toastOff: 'Pump off' });
    expect(h.toasts).toEqual([{ type: 'success', message: text }]);
  });
});

describe('controlWrite: road C', () => {
  // Tags without a Modbus address of their own: the address comes from the tag id.
  const analog = { 'AO:40005': { address: '', write_expr: 'x*10' } };
  const digital = { 'BO:7': { address: '' } };
  it.each([
    ['register read back', 'AO', 'AO:40005', analog, { success: true, data: [41] }, [6, 4, 40], 3, 41],
    ['coil read back', 'BO', 'BO:7', digital, { success: true, data: [true] }, [5, 6, 4], 1, 1],
    ['coil read back off', 'BO', 'BO:7', digital, { success: true, data: [0] }, [5, 6, 4], 1, 0],
    ['failed read back: the sent value', 'AO', 'AO:40005', analog, { success: false, message: 'x' }, [6, 4, 40], 3, 40],
    ['empty read back: the sent value', 'AO', 'AO:40005', analog, { success: true, data: [] }, [6, 4, 40], 3, 40],
  ])('%s', async (_name, type, id, group, readReply, [fc, register, sent], readFc, fedBack) => {
    const h = harness({
      ...rtuDesktop,
      tags: { [type]: group },
      invoke: { 'modbus-rtu-write': () => ({ success: true }), 'modbus-rtu-read': () => readReply },
    });
    expect(await h.writer.controlWrite(type, id, 4)).toBe('written');
    expect(h.invoked).toEqual([
      { command: 'modbus-rtu-write', args: [{ port: 'COM4', fc, address: register, value: sent, slaveId: 2, tag: id }] },
      { command: 'modbus-rtu-read', args: [{ port: 'COM4', fc: readFc, startAddress: register, count: 1, slaveId: 2 }] },
    ]);
    expect(h.posted).toEqual([{ path: '/control-feedback', body: { type, id, value: fedBack }, headers: { 'X-User-Id': 'unknown' } }]);
    expect(h.toasts).toEqual([{ type: 'success', message: '제어 성공 및 하드웨어 피드백 수신 확인' }]);
    expect(h.events.polls).toBe(1);
  });

  it.each([
    ['a refused write', () => ({ success: false, message: 'Port busy' }), '통신 문제 (RTU): 제어 실패 (Port busy)'],
    [
      'a rejected call',
      () => {
        throw 'Serial port not open';
      },
      '통신 문제 (RTU): 제어 실패 (Serial port not open)',
    ],
  ])('%s releases the value and reads nothing back', async (_name, write, toast) => {
    const h = harness({ ...rtuDesktop, tags: { AO: { 'AO:40005': { address: '' } } }, invoke: { 'modbus-rtu-write': write } });
    expect(await h.writer.controlWrite('AO', 'AO:40005', 4)).toBe('failed');
    expect(h.invoked.map((c) => c.command)).toEqual(['modbus-rtu-write']);
    expect(h.posted).toEqual([]);
    expect(liveHolds(h)).toEqual({});
    expect(h.toasts).toEqual([{ type: 'error', message: toast }]);
  });
});
