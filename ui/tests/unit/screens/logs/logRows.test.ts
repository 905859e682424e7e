import { describe, expect, it } from 'vitest';

import type { AccessEntry, ControlEntry } from '../../../../src/api/logs';
import { translate } from '../../../../src/i18n/translate';
import {
  accessCounts,
  accessActionText,
  accessModeText,
  clientText,
  controlCounts,
  controlValueText,
  feedbackText,
  filterAccess,
  filterControl,
} from '../../../../src/screens/logs/logRows';
import { historyRows, historyTagIds, historyWindow, tagRows } from '../../../../src/screens/logs/dbViewerRows';

const access = (id: number, timestamp: string, user_id: string, action: string, mode = '', isDesktop = false): AccessEntry => ({
  id,
  timestamp,
  user_id,
  action,
  mode,
  isDesktop,
  clientId: 'c',
});

describe('access rows', () => {
  const ko = (key: string) => translate('ko', key);
  const en = (key: string) => translate('en', key);
  it.each([
    ['LOGIN', 'edit', '편집', 'Edit'],
    ['LOGIN', 'monitoring', '감시', 'Monitoring'],
    ['LOGIN', '', '—', '—'],
    ['LOGOUT', 'edit', '—', '—'],
  ])('%s with mode %j reads %s, in English %s', (action, mode, korean, english) => {
    expect(accessModeText({ action, mode }, ko)).toBe(korean);
    expect(accessModeText({ action, mode }, en)).toBe(english);
  });

  it('the action in both languages', () => {
    expect([accessActionText('LOGIN', ko), accessActionText('LOGOUT', ko), accessActionText('LOGIN', en), accessActionText('LOGOUT', en)]).toEqual(['로그인', '로그아웃', 'Login', 'Logout']);
  });

  it.each([
    [true, 'App'],
    [false, 'Browser'],
    [undefined, 'Browser'],
  ])('client of isDesktop %j is %s', (flag, want) => expect(clientText(flag)).toBe(want));

  const rows = [
    access(1, '2026-03-02 10:00:00', 'admin', 'LOGIN', 'edit', true),
    access(2, '2026-03-31 23:59:59', 'op1', 'LOGOUT'),
    access(3, '2026-04-01 00:00:00', 'Op2', 'LOGIN', 'monitoring'),
    access(4, '2025-03-15 08:00:00', 'admin', 'LOGIN', 'monitoring'),
  ];
  it.each([
    ['all', '2026-03', [1, 2]],
    ['all', 'OP', [2, 3]],
    ['all', 'edit', [1]],
    ['LOGIN', '', [1, 3, 4]],
    ['LOGOUT', '', [2]],
    ['LOGIN', '2026-03', [1]],
  ] as const)('filter %s, search %j keeps %j', (filter, search, ids) =>
    expect(filterAccess(rows, filter, search).map((e) => e.id)).toEqual(ids),
  );
  it('counts', () => expect(accessCounts(rows)).toEqual({ all: 4, login: 3, logout: 1 }));
});

describe('control rows', () => {
  it.each([
    ['true', 'VD', 'ON'],
    [1, 'BO', 'ON'],
    [true, 'BI', 'ON'],
    ['0', 'DO', 'OFF'],
    [false, 'VD', 'OFF'],
    ['false', 'BO', 'OFF'],
    [12.5, 'AO', '12.5'],
    [1, 'AO', '1'],
    ['', 'AO', '—'],
    [null, 'BO', '—'],
    [undefined, 'VA', '—'],
  ])('%j of %s reads %s', (value, type, want) => expect(controlValueText(value, type)).toBe(want));

  it.each([
    [true, 'RTU'],
    [false, 'TCP'],
  ])('feedback %j is %s', (flag, want) => expect(feedbackText(flag)).toBe(want));

  const c = (id: number, tag_type: string, tag_id: string, user_id = 'admin', timestamp = '2026-03-05 10:00:00'): ControlEntry => ({
    id,
    timestamp,
    user_id,
    tag_type,
    tag_id,
    prev_value: 0,
    new_value: 1,
    feedback: false,
  });
  const rows = [c(1, 'BO', 'Pump1'), c(2, 'AO', 'SetTemp', 'op1'), c(3, 'VD', 'Mode'), c(4, 'VA', 'Offset', 'admin', '2026-04-01 00:00:00'), c(5, 'AI', 'T1')];
  it.each([
    ['all', '', [1, 2, 3, 4, 5]],
    ['BO', '', [1]],
    ['VA', '', [4]],
    ['all', 'pump', [1]],
    ['all', 'OP1', [2]],
    ['all', 'vd', [3]],
    ['all', '2026-04', [4]],
  ] as const)('filter %s, search %j keeps %j', (filter, search, ids) =>
    expect(filterControl(rows, filter, search).map((e) => e.id)).toEqual(ids),
  );
  it('counts digital and analog kinds', () => expect(controlCounts(rows)).toEqual({ all: 5, digital: 2, analog: 3 }));
});

describe('database viewer rows', () => {
  it('lists polled tags with their ids, names or "-", and values', () => {
    expect(tagRows({ AI: { a: { id: 'T1', name: 'Temp', value: 21.5 } }, BO: { Pump: { value: 1 } } })).toEqual([
      { group: 'AI', id: 'T1', name: 'Temp', value: '21.5' },
      { group: 'BO', id: 'Pump', name: '-', value: '1' },
    ]);
    expect(tagRows(undefined)).toEqual([]);
  });
  it('asks history for the first 50 distinct ids', () => {
    const rows = Array.from({ length: 60 }, (_, i) => ({ group: 'AI', id: `T${i % 55}`, name: '-', value: '' }));
    const ids = historyTagIds(rows);
    expect(ids).toHaveLength(50);
    expect(ids[0]).toBe('T0');
    expect(ids[49]).toBe('T49');
  });
  it('the last hour in the stored local form', () => {
    const now = new Date(2026, 2, 5, 10, 30, 5).getTime();
    expect(historyWindow(now)).toEqual({ start: '2026-03-05 09:30:05', end: '2026-03-05 10:30:05' });
  });
  it('one row per stored value, newest first', () => {
    expect(historyRows([{ time: '2026-03-05 10:00:00', T1: 1, T2: 2 }, { time: '2026-03-05 10:01:00', T1: 3 }])).toEqual([
      { time: '2026-03-05 10:01:00', tag: 'T1', value: '3' },
      { time: '2026-03-05 10:00:00', tag: 'T1', value: '1' },
      { time: '2026-03-05 10:00:00', tag: 'T2', value: '2' },
    ]);
  });
});
