import { describe, expect, it } from 'vitest';

import {
  chunkFailure,
  failureLines,
  floatOfWords,
  hintOf,
  hintText,
  matchesSearch,
  pointOfChunk,
  rangeList,
  restKind,
  restParam,
  restPoints,
  rowKind,
  sortRows,
  stepHit,
  valueText,
  withFloatReadings,
  type FoundPoint,
} from '../../../../src/screens/discovery/rules/points';
import {
  acceptDigits,
  buildRanges,
  chunksOf,
  cutToFiveDigits,
  defaultAddressTable,
  defaultFcTable,
  missingRangeText,
  nodeSearchKinds,
  padOnLeave,
  type PointKind,
  type RangeSetup,
} from '../../../../src/screens/discovery/rules/ranges';
import { endpointRows, isRegistered, registeredTags, registrationPlan, type RegisteredTag } from '../../../../src/screens/discovery/rules/registered';

function setup(kind: PointKind, over: Partial<RangeSetup> & { start?: string; end?: string; fc?: number } = {}): RangeSetup {
  const address = defaultAddressTable();
  const fc = defaultFcTable();
  if (over.start !== undefined) (address[kind].start = over.start), (fc[kind].start = over.start);
  if (over.end !== undefined) (address[kind].end = over.end), (fc[kind].end = over.end);
  if (over.fc !== undefined) fc[kind].fc = over.fc;
  return { kinds: [kind], enabled: new Set([kind]), fcMode: false, sixDigit: false, serial: false, ...over, address, fc };
}

// What the requests of one kind's range are: [fc, offset, length] each, and the first and last
// conventional address they report.
function requests(s: RangeSetup) {
  const [range] = buildRanges(s);
  if (!range) return null;
  const chunks = chunksOf(range);
  return {
    fc: range.fc,
    base: range.base,
    chunks: chunks.map((c) => [c.offset, c.length]),
    first: range.base + chunks[0]!.offset,
    last: range.base + chunks.at(-1)!.offset + chunks.at(-1)!.length - 1,
  };
}

describe('range rules', () => {
  it.each([
    ['AO 40001-40250 network: three chunks', setup('AO', { start: '40001', end: '40250' }), { fc: 3, base: 40001, chunks: [[0, 100], [100, 100], [200, 50]], first: 40001, last: 40250 }],
    ['BI "10000" network: base 10000, offset 0 is 10000', setup('BI', { start: '10000', end: '10010' }), { fc: 2, base: 10000, chunks: [[0, 11]], first: 10000, last: 10010 }],
    ['fc mode AI 0000-0063', setup('AI', { fcMode: true, start: '0000', end: '0063' }), { fc: 4, base: 30001, chunks: [[0, 64]], first: 30001, last: 30064 }],
    ['fc mode past 9999 takes the 6-digit base', setup('AO', { fcMode: true, start: '10000', end: '10001' }), { fc: 3, base: 400001, chunks: [[10000, 2]], first: 410001, last: 410002 }],
    ['fc mode empty texts: 0 to 63', setup('BO', { fcMode: true, start: '', end: '' }), { fc: 1, base: 1, chunks: [[0, 64]], first: 1, last: 64 }],
    ['network 4-digit BI "1000": kind defaults fc 2, base 10001, offset 0', setup('BI', { start: '1000', end: '1001' }), { fc: 2, base: 10001, chunks: [[0, 2]], first: 10001, last: 10002 }],
    ['serial BI "1000": fc 1', setup('BI', { serial: true, start: '1000', end: '1001' }), { fc: 1, base: 1, chunks: [[999, 2]], first: 1000, last: 1001 }],
    ['serial 400000 is its own base', setup('AO', { serial: true, start: '400000', end: '400001' }), { fc: 3, base: 400000, chunks: [[0, 2]], first: 400000, last: 400001 }],
    ['serial 30005', setup('AI', { serial: true, start: '30005', end: '30006' }), { fc: 4, base: 30001, chunks: [[4, 2]], first: 30005, last: 30006 }],
    ['network 6-digit "300001"', setup('AI', { start: '300001', end: '300002' }), { fc: 4, base: 300001, chunks: [[0, 2]], first: 300001, last: 300002 }],
    ['network BO "0"', setup('BO', { start: '0', end: '3' }), { fc: 1, base: 0, chunks: [[0, 4]], first: 0, last: 3 }],
  ])('%s', (_name, s, want) => expect(requests(s)).toEqual(want));

  it.each([
    ['end before start', setup('AO', { fcMode: true, start: '0010', end: '0001' })],
    ['letters', setup('AO', { start: '4x001', end: '40002' })],
  ])('%s: no request', (_name, s) => expect(buildRanges(s)).toEqual([]));

  it('every enabled kind needs both texts; a switched-off kind does not count', () => {
    const s = setup('AO', { start: '' });
    expect(missingRangeText(s)).toBe(true);
    expect(missingRangeText({ ...s, enabled: new Set() })).toBe(false);
  });

  it.each([
    [{ role: 'real' }, true, ['BO', 'BI', 'AO', 'AI']],
    [{ role: 'real' }, false, ['BO', 'BI', 'AO', 'AI', 'AD', 'BD']],
    [{ role: 'group', kind: 'AI' }, false, ['AI']],
    [{ role: 'virtual' }, false, ['BD', 'AD']],
  ])('kinds of %j (serial %s)', (node, serial, want) => expect(nodeSearchKinds(node, serial)).toEqual(want));

  it.each([
    ['4a0 0x1', false, '4001'],
    ['1234567', false, '12345'],
    ['1234567', true, '123456'],
  ])('typing %s (6-digit %s) keeps %s', (typed, six, want) => expect(acceptDigits(typed, six)).toBe(want));

  it.each([
    ['63', true, false, '0063'],
    ['1', false, false, '00001'],
    ['12345', false, true, '12345'],
    ['123456', false, true, '123456'],
    ['', false, false, ''],
  ])('leaving %j (fc %s, 6-digit %s) gives %j', (text, fc, six, want) => expect(padOnLeave(text, fc, six)).toBe(want));

  it('switching 6-digit mode off keeps the last five digits', () => {
    const table = defaultAddressTable();
    table.AO = { start: '400001', end: '400064' };
    expect(cutToFiveDigits(table).AO).toEqual({ start: '00001', end: '00064' });
    expect(cutToFiveDigits(table).BI).toEqual(table.BI);
  });
});

function point(over: Partial<FoundPoint>): FoundPoint {
  return { key: 'tag_502_1', name: 'n', type: 'AI', address: '30001', value: 0, status: 'OK', ...over };
}

describe('points of an answer', () => {
  const [range] = buildRanges(setup('AO', { start: '40001', end: '40250' }));
  const [, second] = chunksOf(range!);

  it('a point of the second chunk is placed after the chunk offset and named after its address', () => {
    expect(pointOfChunk({ address: 5, name: 'Point_105', value: 7 }, second!, '502')).toEqual({
      key: 'tag_502_40106', name: 'Point_40106', type: 'AO', address: '40106', value: 7, status: 'OK',
    });
    expect(pointOfChunk({ address: 0 }, second!, '/dev/pts/3')?.name).toBe('Point_/dev/pts/3_AO_40101');
    expect(pointOfChunk({ address: 0 }, second!, '/dev/pts/3')?.key).toBe('tag_devpts3_40101');
  });

  it('failed chunks that follow each other with one error merge; others stay apart', () => {
    const chunks = chunksOf(range!);
    const [bi] = buildRanges(setup('BI', { start: '10001', end: '10100' }));
    const lines = failureLines([
      chunkFailure(chunks[1]!, 'Exception 2'),
      chunkFailure(chunks[2]!, 'Exception 2'),
      chunkFailure(chunksOf(bi!)[0]!),
      chunkFailure(chunks[0]!, 'other'),
    ]);
    expect(lines).toEqual(['AO: 40001~40100 (other)', 'AO: 40101~40250 (Exception 2)', 'BI: 10001~10100 (Timeout)']);
    expect(rangeList(buildRanges(setup('AO', { start: '40001', end: '40250' })))).toBe('AO: 40001~40250');
  });
});

describe('float readings', () => {
  it('0x41C8, 0x0000 give _f1 = 25 and no _f2', () => {
    const rows = withFloatReadings([point({ address: '30001', value: 0x41c8 }), point({ key: 'tag_502_30002', address: '30002', value: 0 })], false);
    expect(rows[0]).toMatchObject({ _f1: 25 });
    expect(rows[0]).not.toHaveProperty('_f2');
    expect(valueText(rows[0]!)).toBe('16840.00  F:25');
  });
  it.each([
    ['REST rows have none', [point({ value: 0x41c8 }), point({ key: 'b', address: '30002', value: 0 })], true],
    ['digital rows have none', [point({ type: 'BI', value: 0x41c8 }), point({ key: 'b', type: 'BI', address: '30002', value: 0 })], false],
    ['a missing next address gives none', [point({ value: 0x41c8 }), point({ key: 'b', address: '30003', value: 0 })], false],
  ])('%s', (_n, rows, rest) => expect(withFloatReadings(rows, rest)[0]).not.toHaveProperty('_f1'));
  it('negative register values are read as their 16-bit words', () => {
    expect(floatOfWords(-15928 & 0xffff, 0)).toBe(-25);
    const rows = withFloatReadings([point({ value: -15928 }), point({ key: 'b', address: '30002', value: 0 })], false);
    expect(rows[0]?._f1).toBe(-25);
  });
});

describe('order, kinds, hints and search', () => {
  it('kinds AI, AO, BI, BO, AD, BD, others last, then by address', () => {
    const rows = [
      point({ key: 'x', type: 'BO', address: '00002' }),
      point({ key: 'y', type: 'AV', address: '1' }),
      point({ key: 'z', type: 'AI', address: '30002' }),
      point({ key: 'w', type: 'AI', address: '30001' }),
      point({ key: 'v', type: 'AO', address: '40001' }),
    ];
    expect(sortRows(rows, false).map((r) => r.key)).toEqual(['w', 'z', 'v', 'x', 'y']);
    expect(sortRows(rows, true).map((r) => r.key)).toEqual(['z', 'w', 'v', 'x', 'y']);
  });
  it.each([
    ['AO_3', 'x', 'AO'],
    ['tag_1', 'Holding Register', 'AO'],
    ['tag_1', 'Analog In', 'AI'],
    ['tag_1', 'Coil', 'BO'],
    ['tag_1', 'Discrete', 'BI'],
    ['AD_1', 'x', 'AD'],
  ])('row %s of type %s is %s', (key, type, want) => expect(rowKind({ key, type })).toBe(want));

  it.each([
    ['BO', 1, '제어 명령 (기동/정지/열림)'],
    ['BI', 0, '상태/알람 (운전/정지/이상)'],
    ['BI', 7, '디지털 상태/제어'],
    ['AI', 5000, '인버터 설정/현재 주파수 (x100 Hz)'],
    ['AI', 900, '보일러/중온수 온도 (x10 ℃)'],
    ['AI', 550, '급탕/난방/공조 온도 (x10 ℃)'],
    ['AI', 250, '실내/환수/외기 온도 (x10 ℃)'],
    ['AI', 1500, 'CO2 농도(ppm) / 압력'],
    ['AO', -10, '외기/냉동창고 온도 (℃)'],
    ['AI', 12.5, '냉수/냉기/외기 온도 (℃)'],
    ['AI', 25, '실내/환수 온도 (℃)'],
    ['AI', 55.5, '급탕/난방 공급/환수 온도 (℃)'],
    ['AI', 80.5, '보일러/중온수 공급 온도 (℃)'],
    ['AI', 380.5, '미세먼지/전압/전류/유량'],
    ['AI', 3000, 'CO2 / 차압 / 전력량 / RPM'],
    ['AI', -50, null],
    ['AI', 'text', null],
  ])('hint of %s %j', (type, value, want) => expect(hintOf(point({ type, value }))).toBe(want));
  it('the hint reads as a recommendation', () => expect(hintText('x')).toBe('(추천: x_예상)'));

  it('search by field, the readings counted as values; stepping wraps', () => {
    const row = point({ name: 'Pump', address: '40007', value: 16840, _f1: 25 });
    expect([matchesSearch(row, 'name', 'pu'), matchesSearch(row, 'address', 'pu'), matchesSearch(row, 'value', '25'), matchesSearch(row, 'all', '4000')]).toEqual([true, false, true, true]);
    expect([stepHit(-1, 3, 1), stepHit(2, 3, 1), stepHit(0, 3, -1), stepHit(-1, 3, -1), stepHit(0, 0, 1)]).toEqual([0, 0, 2, 2, -1]);
  });
});

describe('REST points', () => {
  it('$SYS is dropped, the kind comes from the name, the key from the address', () => {
    expect(
      restPoints([
        { name: '$SYS_uptime', address: 'sys1', value: 1 },
        { name: 'x', address: 'a$sys', value: 1 },
        { name: 'Hall_AI_temp', address: 'p1', value: 21.5 },
        { name: 'plain', address: 'p2', value: 1, type: 'BV' },
      ]),
    ).toEqual([
      { key: 'tag_p1', name: 'Hall_AI_temp', type: 'AI', address: 'p1', value: 21.5, status: 'OK' },
      { key: 'tag_p2', name: 'plain', type: 'BV', address: 'p2', value: 1, status: 'OK' },
    ]);
  });
  it.each([
    ['AO_1 AI x', 'AO'],
    ['pump BO run', 'BO'],
    ['x_ad_1', 'AD'],
    ['none', 'AV'],
  ])('%s is %s', (name, want) => expect(restKind(name, undefined)).toBe(want));
  it.each([
    ['/modbus/tags', 'AI', '/modbus/tags/ai'],
    ['/modbus/tags/ai', 'AI', '/modbus/tags/ai'],
    [undefined, undefined, '/modbus/tags'],
  ])('param %s for %s asks %s', (param, kind, want) => expect(restParam(param, kind)).toBe(want));
});

describe('registered rows and second endpoints', () => {
  const first = { id: '127.0.0.1', keyPort: '502', commPort: '127.0.0.1:502' };
  const second = { id: '127.0.0.2', keyPort: '502', commPort: '127.0.0.2:502' };
  const tags: RegisteredTag[] = registeredTags({
    AO: {
      tag_502_40001: { id: 'tag_502_40001', name: 'Point_40001', type: 'AO', address: '40001', comm_port: '127.0.0.1:502' },
      tag_502_40007: { id: 'tag_502_40007', name: 'Point_40007', type: 'AO', address: '40007', comm_port: '127.0.0.1' },
      old: { name: 'Legacy', type: 'AO', address: '40009' },
    },
  });
  const row = point({ key: 'tag_502_40001', name: 'Point_40001', type: 'AO', address: '40001' });

  it.each([
    ['the same key on its own endpoint', row, first, true],
    ['the same key seen from another endpoint', row, second, false],
    ['the same address and kind on its own endpoint', point({ key: 'k', name: 'm', type: 'AO', address: '40001' }), first, true],
    ['the same address of another kind', point({ key: 'k', name: 'm', type: 'AI', address: '40001' }), first, false],
    ['a tag without comm_port is told by its key', point({ key: 'k', name: 'Legacy', type: 'AO', address: '1' }), first, false],
    ['a tag registered with the address alone, on its endpoint', point({ key: 'k', name: 'm', type: 'AO', address: '40007' }), first, true],
    ['a tag registered with the address alone, elsewhere', point({ key: 'k', name: 'm', type: 'AO', address: '40007' }), second, false],
  ])('%s', (_n, r, endpoint, want) => expect(isRegistered(r, tags, endpoint, false)).toBe(want));

  it('REST rows match by key or name alone', () => expect(isRegistered(point({ key: 'x', name: 'Point_40001' }), tags, null, true)).toBe(true));

  it('a second endpoint adds its address digits to keys and names another endpoint holds; the first keeps the plain form', () => {
    const other = point({ key: 'tag_502_40002', name: 'Point_40002', type: 'AO', address: '40002' });
    expect(endpointRows([row, other], tags, second)).toEqual([{ ...row, key: 'tag_502_127002_40001', name: 'Point_40001_127002' }, other]);
    expect(endpointRows([row], tags, first)).toEqual([row]);
  });

  it('registration skips a taken key anywhere and a taken name in its kind, and carries commPort', () => {
    const plan = registrationPlan(
      [row, point({ key: 'new1', name: 'Legacy', type: 'AO', address: '40010' }), point({ key: 'new2', name: 'Legacy', type: 'AI', address: '30010', value: '' })],
      tags,
      '127.0.0.2:502',
    );
    expect(plan.skipped).toEqual(['[AO] 40001', '[AO] 40010']);
    expect(plan.tags).toEqual([{ key: 'new2', name: 'Legacy', type: 'AI', address: '30010', value: 0, commPort: '127.0.0.2:502' }]);
  });
});
