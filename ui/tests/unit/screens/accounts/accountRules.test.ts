import { describe, expect, it } from 'vitest';

import type { AccessEntry } from '../../../../src/api/logs';
import { isTopAdmin, kNewAccountForm, lastLoginOf, passwordRefusal, planSave, roleName, unchanged, type AccountForm } from '../../../../src/screens/accounts/accountRules';

const perms = (monitoring: boolean, control: boolean, admin: boolean) => ({ monitoring, control, admin });
const form = (userId: string, password = '', confirm = password, p = perms(true, false, false), current = ''): AccountForm => ({ userId, password, confirm, current, permissions: p });

describe('accounts', () => {
  it.each([
    ['admin', true],
    ['Admin', true],
    ['ADMIN', true],
    ['admin2', false],
    ['op1', false],
  ])('%s is the top administrator: %s', (id, want) => expect(isTopAdmin(id)).toBe(want));

  it.each([
    [perms(true, true, true), 'Administrator'],
    [perms(false, false, true), 'Administrator'],
    [perms(true, true, false), 'Operator'],
    [perms(true, false, false), 'Viewer'],
    [perms(false, false, false), 'Viewer'],
  ])('%j is %s', (p, want) => expect(roleName(p)).toBe(want));

  it('a new account starts with monitoring only', () => expect(kNewAccountForm.permissions).toEqual(perms(true, false, false)));

  it.each([
    ['blank id', form('  ', 'a'), null, { refusal: 'account.enterUserId' }],
    ['mismatch', form('op1', 'a', 'b'), null, { refusal: 'account.mismatch' }],
    ['new without password', form('op1'), null, { refusal: 'account.enterPassword' }],
    ['new with a short password', form('op1', 'seven77'), null, { refusal: 'account.passwordTooShort' }],
    ['new', form('op1', 'pw-eight'), null, { method: 'POST', change: { userId: 'op1', password: 'pw-eight', permissions: perms(true, false, false) } }],
    ['edit without password sends none', form('op1'), 'op1', { method: 'PUT', target: 'op1', change: { userId: 'op1', permissions: perms(true, false, false) } }],
    ['rename goes to the old id', form('op2'), 'op1', { method: 'PUT', target: 'op1', change: { userId: 'op2', permissions: perms(true, false, false) } }],
    ['edit with password but no current one', form('op1', 'new-pass'), 'op1', { refusal: 'account.enterCurrentPassword' }],
    ['edit with a short password', form('op1', 'new', 'new', perms(true, false, false), 'mine'), 'op1', { refusal: 'account.passwordTooShort' }],
    [
      'edit with password',
      form('op1', 'new-pass', 'new-pass', perms(true, false, false), 'mine'),
      'op1',
      { method: 'PUT', target: 'op1', change: { userId: 'op1', password: 'new-pass', currentPassword: 'mine', permissions: perms(true, false, false) } },
    ],
    ['the top administrator keeps its name', form('boss', '', '', perms(true, true, true)), 'Admin', { method: 'PUT', target: 'Admin', change: { userId: 'Admin', permissions: perms(true, true, true) } }],
  ] as const)('%s', (_name, f, editing, want) => expect(planSave(f, editing)).toEqual(want));

  it.each([
    [{ current: '', next: 'a', confirm: 'a' }, 'password.fillAll'],
    [{ current: 'x', next: '', confirm: '' }, 'password.fillAll'],
    [{ current: 'x', next: 'a', confirm: 'b' }, 'password.mismatch'],
    [{ current: 'x', next: 'seven77', confirm: 'seven77' }, 'password.tooShort'],
    [{ current: 'x', next: '한글여덟글자입니', confirm: '한글여덟글자입니' }, null],
  ])('password fields %j: %s', (f, want) => expect(passwordRefusal(f)).toBe(want));

  it.each([
    [{ userId: 'admin', permissions: perms(true, true, true) }, true],
    [{ userId: 'admin', password: 'x', permissions: perms(true, true, true) }, false],
    [{ userId: 'admin2', permissions: perms(true, true, true) }, false],
    [{ userId: 'admin', permissions: perms(true, false, true) }, false],
    [{ userId: 'admin' }, true],
  ])('change %j of the stored admin is unchanged: %s', (change, want) =>
    expect(unchanged({ userId: 'admin', permissions: perms(true, true, true) }, change)).toBe(want),
  );

  it('the last login is the newest LOGIN of that user', () => {
    const e = (timestamp: string, user_id: string, action: string): AccessEntry => ({ id: timestamp, timestamp, user_id, action, mode: '', isDesktop: false, clientId: '' });
    const logs = [e('2026-03-05 12:00:00', 'admin', 'LOGOUT'), e('2026-03-05 11:00:00', 'admin', 'LOGIN'), e('2026-03-05 11:30:00', 'op1', 'LOGIN'), e('2026-03-04 09:00:00', 'admin', 'LOGIN')];
    expect(lastLoginOf(logs, 'admin')).toBe('2026-03-05 11:00:00');
    expect(lastLoginOf(logs, 'op1')).toBe('2026-03-05 11:30:00');
    expect(lastLoginOf(logs, 'nobody')).toBeNull();
  });
});
