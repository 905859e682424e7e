import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import {
  ackOne,
  alarmToastKey,
  openSince,
  commAlarm,
  kEventLogSize,
  mergeAlarms,
  notificationsFor,
  openRowsOfTag,
  preAckedTags,
  prependEvents,
  rowIdOf,
  type ActiveAlarm,
  type AlarmEvent,
  type HistoryRow,
} from '../../../../src/screens/alarms/rules/activeAlarms';
import { newRule, type AlarmRule } from '../../../../src/screens/alarms/rules/alarmRule';
import { localStamp, localTimeOfDay, rowStartMs, rowTimeToLocal, timeOfDayToDate } from '../../../../src/screens/alarms/rules/alarmTime';
import { translate } from '../../../../src/i18n/translate';
import { checkRules, hasTagsAndRules, holds } from '../../../../src/screens/alarms/rules/browserCheck';
import { counters, dbRowsAsEvents, nextSort, pageOfTag, ruleNames, visibleRows } from '../../../../src/screens/alarms/rules/historyView';

const alarm = (id: string, patch: Partial<ActiveAlarm> = {}): ActiveAlarm => ({
  id,
  time: '10:00:00',
  tag: `tag_${id}`,
  msg: `msg ${id}`,
  level: 'Critical',
  ack: false,
  _originalName: `name ${id}`,
  _severity: '위험',
  _sound: 'siren',
  _soundDuration: 3,
  ...patch,
});
const ko = (key: string) => translate('ko', key);
const en = (key: string) => translate('en', key);
const ctx = (now = 7) => ({ now, stamp: 'stamp', t: ko });

describe('browser check', () => {
  it.each([
    ['>', 'ON', 30, false],
    ['==', 'ON', 30, false],
    ['==', 'ON', 'ON', true],
    ['!=', 'ON', 30, true],
    ['==', 29.999999, 30, true],
    ['==', 29.99, 30, false],
    ['!=', 29.999999, 30, false],
    ['=', 1, 1, true],
    ['<>', 2, 1, true],
    ['>', 31, 30, true],
    ['>=', 30, 30, true],
    ['<', 29, 30, true],
    ['<=', 31, 30, false],
    ['GT', 31, 30, false],
    ['>', 31, '30', true],
    ['>', '31', 30, true],
    ['>', ' 31', 30, false],
    ['>', Number.NaN, 30, false],
  ])('%s: value %j against %j holds %s', (cond, v, t, want) => expect(holds(cond, v, t)).toBe(want));

  const rule = (patch: Partial<AlarmRule>): AlarmRule => ({ ...newRule(1, 0), id: 'r1', tagName: 'T1', condition: '>', threshold: 30, message: 'hot', ...patch });
  const tags = { AI: { T1: { name: 'Boiler Temp', value: 31 }, T2: { name: 'X', val: 'ON' } } };

  it.each([
    [rule({}), ['r1']],
    [rule({ tagName: 'Boiler Temp' }), ['r1']],
    [rule({ tagName: 'BoilerTemp' }), ['r1']],
    [rule({ enabled: false }), []],
    [rule({ tagName: '' }), []],
    [rule({ tagName: 'T2', condition: '==', threshold: 30 }), []],
    [rule({ tagName: 'T9' }), []],
  ])('rule %# raises %j', (r, ids) => expect(checkRules(tags, [r], '12:00:00').map((a) => a.id)).toEqual(ids));

  it('a raised record', () => {
    expect(checkRules(tags, [rule({ severity: '' })], '12:00:00')[0]).toMatchObject({
      time: '12:00:00',
      tag: 'T1',
      msg: 'hot',
      level: 'Warning',
      _condition: '> 30',
      _currentValue: 31,
      _severity: '경고',
    });
  });
});

describe('merge', () => {
  it('the same ids in the same order change nothing', () => {
    expect(mergeAlarms([alarm('a'), alarm('b')], [alarm('a', { time: 'x' }), alarm('b')], ctx())).toBeNull();
  });

  it('a kept alarm keeps its time and ack; a new one makes an event; a missing one a clearing', () => {
    const out = mergeAlarms([alarm('a', { ack: true, time: 'first' }), alarm('b')], [alarm('a', { time: 'later' }), alarm('c')], ctx(5))!;
    expect(out.active.map((a) => [a.id, a.time, a.ack])).toEqual([
      ['a', 'first', true],
      ['c', '10:00:00', false],
    ]);
    expect(out.events.map((e) => [e.id, e.severity, e.message, e.acknowledged, e.isClearEvent])).toEqual([
      ['c_5', '위험', 'msg c', false, false],
      ['b_clear_5', '해지', 'msg b 해지', true, true],
    ]);
  });

  it('a tag acknowledged before the window opened starts acknowledged, once', () => {
    const preAcked = new Set(['tag_a']);
    const first = mergeAlarms([], [alarm('a')], { ...ctx(), preAcked })!;
    expect(first.active[0]!.ack).toBe(true);
    expect(preAcked.size).toBe(0);
    const again = mergeAlarms([], [alarm('a')], { ...ctx(), preAcked })!;
    expect(again.active[0]!.ack).toBe(false);
  });

  it('a new alarm shows the moment it says it was raised, in the banner and the log alike', () => {
    const at = new Date(2026, 0, 2, 17, 46, 3).getTime();
    const out = mergeAlarms([], [alarm('a', { _at: at, _localTime: '17:46:29' })], ctx(at + 26000))!;
    expect(out.active[0]!._localTime).toBe('17:46:03');
    expect(out.events[0]!.timestamp).toBe(localStamp(new Date(at)));
    // A later list keeps the first moment.
    const later = mergeAlarms(out.active, [alarm('a', { _at: at + 60000 }), alarm('b')], ctx())!;
    expect(later.active[0]!._localTime).toBe('17:46:03');
  });

  it('an alarm already active when the window opened begins at its open row', () => {
    const start = Date.UTC(2026, 0, 2, 8, 46, 3);
    const since = openSince([
      { id: 1, start_time: '2026-01-02 08:40:00.000000000', end_time: '', tag_id: 'tag_a', message: '', priority: '위험', status: 'Active', ack: false },
      { id: 2, start_time: '2026-01-02 08:46:03.123456789', end_time: '', tag_id: 'tag_a', message: '', priority: '위험', status: 'Active', ack: false },
      { id: 3, start_time: '2026-01-02 09:00:00.000000000', end_time: '', tag_id: 'tag_b', message: '', priority: '위험', status: 'Cleared', ack: false },
    ]);
    expect([...since]).toEqual([['tag_a', start]]);
    const out = mergeAlarms([], [alarm('a', { _at: start + 26000 })], { ...ctx(), since })!;
    expect(out.active[0]!._localTime).toBe(localTimeOfDay(new Date(start)));
    expect(out.events[0]!.timestamp).toBe(localStamp(new Date(start)));
  });

  it('row start texts: the engine’s UTC and the commands’ local', () => {
    expect(rowStartMs('2026-01-02 08:46:03.000000000')).toBe(Date.UTC(2026, 0, 2, 8, 46, 3));
    expect(rowStartMs('2026-01-02 17:46:03')).toBe(new Date(2026, 0, 2, 17, 46, 3).getTime());
    expect(rowStartMs('x')).toBeUndefined();
  });

  it('events and the communication alarm in English', () => {
    const out = mergeAlarms([alarm('b', { _originalName: '' })], [alarm('c', { _originalName: '' })], { ...ctx(5), t: en })!;
    expect(out.events.map((e) => [e.alarmName, e.message])).toEqual([
      ['Alarm', 'msg c'],
      ['Alarm', 'msg b cleared'],
    ]);
    expect(commAlarm({ connected: false, fail_count: 3 }, 't', en)).toMatchObject({ msg: 'Communication device connection failed', _originalName: 'Communication alarm', _condition: '3 failures' });
  });

  it('the log keeps 200 events, newest first', () => {
    const ev = (i: number): AlarmEvent => ({ id: `e${i}`, originalAlarmId: 'x', timestamp: '', severity: '위험', alarmName: '', tagName: '', message: '', acknowledged: false, isClearEvent: false });
    const log = prependEvents(Array.from({ length: 199 }, (_, i) => ev(i)), [ev(1000), ev(1001)]);
    expect(log).toHaveLength(kEventLogSize);
    expect(log.slice(0, 3).map((e) => e.id)).toEqual(['e1000', 'e1001', 'e0']);
  });

  it('the communication alarm', () => {
    expect(commAlarm({ connected: false, fail_count: 2 }, 't', ko)).toBeNull();
    expect(commAlarm({ connected: true, fail_count: 5 }, 't', ko)).toBeNull();
    expect(commAlarm({ connected: false, fail_count: 3, protocol: 'modbus' }, 't', ko)).toMatchObject({
      id: '__COMM_FAIL__',
      tag: 'SYSTEM',
      msg: '통신 장치 연결 실패',
      _condition: '실패 3회',
      _currentValue: 'MODBUS',
      _sound: 'none',
    });
  });
});

describe('notifications', () => {
  it('nothing new: nothing to do', () => {
    expect(notificationsFor([alarm('a')], [alarm('a')], false, ko)).toEqual({ stopSounds: false, sound: null, raisedToast: null, clearedToast: null, pushes: [], dismiss: [] });
  });

  it('the first danger alarm sounds and toasts; danger and warning are pushed', () => {
    const n = notificationsFor([], [alarm('w', { _severity: '경고', _sound: 'beep' }), alarm('d', { _sound: 'chime', _soundDuration: null }), alarm('i', { _severity: '주의' })], false, ko);
    expect(n.sound).toEqual({ id: 'chime', seconds: 3 });
    expect(n.raisedToast).toEqual({ type: 'error', label: '위험 경보', message: '🚨 경보 발생: msg d', duration: 0, key: 'alarm:d' });
    expect(n.pushes.map((a) => a.id)).toEqual(['w', 'd']);
  });

  it('a warning toast falls back to the name', () => {
    expect(notificationsFor([], [alarm('w', { _severity: '경고', msg: '' })], false, ko).raisedToast).toMatchObject({ type: 'warning', label: '경고 알람', message: '🚨 경보 발생: name w' });
  });

  it('a clear stops every sound, also while other alarms stay', () => {
    const n = notificationsFor([alarm('a'), alarm('b')], [alarm('a')], false, ko);
    expect(n.stopSounds).toBe(true);
    expect(n.clearedToast).toEqual({ type: 'success', label: '경보 정상화', message: '✅ 경보 해제: msg b', duration: 4000, key: 'alarm:b:cleared' });
  });

  it('an acknowledgement stops the sounds; disabled notifications still stop them', () => {
    expect(notificationsFor([alarm('a')], [alarm('a', { ack: true })], false, ko).stopSounds).toBe(true);
    const quiet = notificationsFor([alarm('a')], [alarm('b')], true, ko);
    expect(quiet).toMatchObject({ stopSounds: true, sound: null, raisedToast: null, clearedToast: null, pushes: [] });
  });

  it('an acknowledged or cleared alarm takes its raised toast away', () => {
    expect(notificationsFor([alarm('a'), alarm('b')], [alarm('a', { ack: true })], false, ko).dismiss).toEqual([alarmToastKey('a'), alarmToastKey('b')]);
    expect(notificationsFor([alarm('a', { ack: true })], [alarm('a', { ack: true })], false, ko).dismiss).toEqual([]);
  });

  it('toasts in English', () => {
    const n = notificationsFor([alarm('b')], [alarm('d', { msg: '', _originalName: '' })], false, en);
    expect([n.raisedToast?.label, n.raisedToast?.message, n.clearedToast?.label, n.clearedToast?.message]).toEqual([
      'Critical alarm',
      '🚨 Alarm raised: New alarm',
      'Alarm cleared',
      '✅ Alarm cleared: msg b',
    ]);
  });

  it('a feed record with a custom sound carries no data', () => {
    expect(notificationsFor([], [alarm('a', { _sound: 'custom_5' })], false, ko).sound).toEqual({ id: 'custom_5', seconds: 3 });
  });
});

describe('acknowledgements', () => {
  it.each([
    [12, 12],
    ['12', 12],
    ['alarm_123', null],
    ['1.5', null],
    [1.5, null],
    ['__COMM_FAIL__', null],
  ])('%j is row id %j', (id, want) => expect(rowIdOf(id)).toBe(want));

  it('an ack marks the record and its events', () => {
    const log: AlarmEvent[] = [
      { id: 'a_1', originalAlarmId: 'a', timestamp: '', severity: '위험', alarmName: '', tagName: '', message: '', acknowledged: false, isClearEvent: false },
      { id: 'b_1', originalAlarmId: 'b', timestamp: '', severity: '위험', alarmName: '', tagName: '', message: '', acknowledged: false, isClearEvent: false },
    ];
    const out = ackOne([alarm('a'), alarm('b')], log, 'a');
    expect(out.active.map((a) => a.ack)).toEqual([true, false]);
    expect(out.log.map((e) => e.acknowledged)).toEqual([true, false]);
  });

  const row = (id: number, tag: string, status: string, ack: boolean): HistoryRow => ({ id, start_time: '', end_time: '', tag_id: tag, message: '', priority: '위험', status, ack });
  it('rows: open unacked rows of a tag, and the pre-acknowledged tags', () => {
    const rows = [row(1, 'T1', 'Active', false), row(2, 'T1', 'Cleared', false), row(3, 'T1', 'Active', true), row(4, 'T2', 'Active', false)];
    expect(openRowsOfTag(rows, 'T1')).toEqual([1]);
    expect([...preAckedTags(rows)]).toEqual(['T1']);
  });
});

describe('local time (Seoul, UTC+9)', () => {
  let zone: string | undefined;
  beforeAll(() => {
    zone = process.env.TZ;
    process.env.TZ = 'Asia/Seoul';
  });
  afterAll(() => {
    if (zone === undefined) delete process.env.TZ;
    else process.env.TZ = zone;
  });

  it.each([
    ['2026-12-17T10:00:00Z', '18:59:58', '2026-12-17T09:59:58.000Z'],
    ['2026-12-17T10:00:00Z', '19:00:01', '2026-12-16T10:00:01.000Z'],
    ['2026-12-16T15:00:05Z', '23:59:59', '2026-12-16T14:59:59.000Z'],
    ['2026-12-17T10:00:00Z', 'bad', undefined],
  ])('at %s the local feed time %s is the moment %s', (now, local, want) =>
    expect(timeOfDayToDate(local, new Date(now))?.toISOString()).toBe(want));

  it.each([
    ['2026-12-16 23:30:15.123456789', '2026-12-17 08:30:15'],
    ['2026-12-17 08:30:15', '2026-12-17 08:30:15'],
  ])('row start %s shows %s', (row, want) => expect(rowTimeToLocal(row)).toBe(want));
});

describe('history view', () => {
  const ev = (id: string, severity: string, acknowledged: boolean, timestamp: string, alarmName = id): AlarmEvent => ({
    id,
    originalAlarmId: id,
    timestamp,
    severity,
    alarmName,
    tagName: `T_${id}`,
    message: `Msg ${id}`,
    acknowledged,
    isClearEvent: false,
  });
  const rows = [ev('a', '위험', false, '2'), ev('b', '경고', true, '3', 'Boiler'), ev('c', '해지', true, '1')];

  it('counters', () => expect(counters(rows)).toEqual({ all: 3, danger: 1, warning: 1, unacked: 1 }));
  it.each([
    ['', 'all', ['b', 'a', 'c']],
    ['BOIL', 'all', ['b']],
    ['t_c', 'all', ['c']],
    ['msg', '위험', ['a']],
  ] as const)('search %j chip %s', (q, chip, ids) => expect(visibleRows(rows, q, chip, { key: 'timestamp', descending: true }).map((r) => r.id)).toEqual(ids));
  it('sort flips on the same column, ascends on another', () => {
    expect(nextSort({ key: 'timestamp', descending: true }, 'timestamp')).toEqual({ key: 'timestamp', descending: false });
    expect(nextSort({ key: 'timestamp', descending: true }, 'alarmName')).toEqual({ key: 'alarmName', descending: false });
    expect(visibleRows(rows, '', 'all', { key: 'alarmName', descending: false }).map((r) => r.id)).toEqual(['a', 'b', 'c']);
  });

  it.each([[null], ['{}'], [{}], ['not json']])('stored rules %j are an empty map', (stored) => expect(ruleNames(stored).size).toBe(0));

  it('database rows as events', () => {
    const names = ruleNames(JSON.stringify([{ tagName: 'T1', name: 'Boiler alarm' }]));
    const out = dbRowsAsEvents(
      [
        { id: 4, start_time: '2026-12-17 08:00:00', end_time: '', tag_id: 'T1', message: 'hot 발생', priority: '위험', status: 'Active', ack: false },
        { id: 3, start_time: '2026-12-17 07:00:00', end_time: '2026-12-17 07:10:00', tag_id: 'T2', message: 'cold 발생', priority: '경고', status: 'Cleared', ack: true },
      ],
      names,
    );
    expect(out.map((e) => [e.id, e.alarmName, e.clearedTime, e.acknowledged])).toEqual([
      ['4', 'Boiler alarm', '', false],
      ['3', 'cold', '2026-12-17 07:10:00', true],
    ]);
  });

  it('the page that shows a tag', () => {
    const pages = [
      { id: 'p1', components: [{ id: 'c', type: 't', tags: { val: { id: 'X' } } }] },
      { id: 'p2', components: [{ id: 'c', type: 't', tags: { val: { key: ' T1 ' } } }] },
      { id: 'p3', type: 'dashboard', components: [], wireSheet: { nodes: [{ config: { tagId: 'T3' } }] } },
    ];
    expect(pageOfTag(pages, {}, 'T1')).toBe('p2');
    expect(pageOfTag(pages, { p1: { nodes: [{ config: { tagId: 'T1' } }] } }, 'T1')).toBe('p1');
    expect(pageOfTag(pages, {}, 'T3')).toBe('p3');
    expect(pageOfTag(pages, {}, 'none')).toBeNull();
  });
});

describe('browser check inputs', () => {
  it.each([
    [null, 1, false],
    [{}, 1, false],
    [{ AI: { T1: { value: 1 } } }, 0, false],
    [{ AI: { T1: { value: 1 } } }, 1, true],
  ])('tags %j with %i rules: checked %s', (tags, n, want) => {
    const rules = Array.from({ length: n }, () => newRule(1, 0));
    expect(hasTagsAndRules(tags, rules)).toBe(want);
  });
});
