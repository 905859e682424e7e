import { describe, expect, it } from 'vitest';

import { effectiveBranding } from '../../../src/session/branding';
import { planAutoLogin, pushRecentId } from '../../../src/session/loginRules';
import { keyStore } from './keyStore';

const now = 1_700_000_000_000;
const record = (over: Record<string, unknown> = {}) => JSON.stringify({ user: 'admin', token: 'tk', project: 'p9', ...over });

describe('automatic logins', () => {
  const cases: Array<{
    name: string;
    session?: Record<string, string>;
    local?: Record<string, string>;
    formUser?: string;
    errorShown?: boolean;
    want: null | { kind: string; user: string; token: string; project: string; delayMs: number; monitoring: boolean };
    leftSession?: Record<string, string>;
    leftLocal?: Record<string, string>;
  }> = [
    {
      name: 'reload: the session token, removed at once',
      session: { scada_session_user: 'admin', scada_session_token: 'tk', scada_selected_project: 'p1' },
      want: { kind: 'reload', user: 'admin', token: 'tk', project: 'p1', delayMs: 2000, monitoring: false },
      leftSession: { scada_session_user: 'admin', scada_selected_project: 'p1' },
    },
    {
      name: 'reload: not when the form names another user',
      session: { scada_session_user: 'op1', scada_session_token: 'tk' },
      formUser: 'admin',
      want: null,
      leftSession: { scada_session_user: 'op1', scada_session_token: 'tk' },
    },
    {
      name: 'reload: not while an error shows',
      session: { scada_session_user: 'admin', scada_session_token: 'tk' },
      errorShown: true,
      want: null,
      leftSession: { scada_session_user: 'admin', scada_session_token: 'tk' },
    },
    {
      name: 'update: a live record is used once, monitoring under operation mode',
      local: { scada_update_autologin: record({ expires: now + 1 }), scada_operation_mode: 'true' },
      want: { kind: 'update', user: 'admin', token: 'tk', project: 'p9', delayMs: 2500, monitoring: true },
      leftLocal: { scada_operation_mode: 'true' },
    },
    {
      name: 'update: a record past 180 s is discarded',
      local: { scada_update_autologin: record({ expires: now - 1 }) },
      want: null,
      leftLocal: {},
    },
    {
      name: 'update: an unreadable record is discarded',
      local: { scada_update_autologin: '{not json' },
      want: null,
      leftLocal: {},
    },
    {
      name: 'crash: with operation mode, the record stays for the next restart',
      local: { scada_crash_autologin: record(), scada_operation_mode: 'true' },
      want: { kind: 'crash', user: 'admin', token: 'tk', project: 'p9', delayMs: 2500, monitoring: true },
      leftLocal: { scada_crash_autologin: record(), scada_operation_mode: 'true' },
    },
    {
      name: 'crash: without operation mode the record is removed',
      local: { scada_crash_autologin: record() },
      want: null,
      leftLocal: {},
    },
    {
      name: 'an expired update record falls through to the crash record',
      local: { scada_update_autologin: record({ expires: now }), scada_crash_autologin: record({ user: 'op1' }), scada_operation_mode: 'true' },
      want: { kind: 'crash', user: 'op1', token: 'tk', project: 'p9', delayMs: 2500, monitoring: true },
      leftLocal: { scada_crash_autologin: record({ user: 'op1' }), scada_operation_mode: 'true' },
    },
  ];
  it.each(cases)('$name', (c) => {
    const session = keyStore(c.session);
    const local = keyStore(c.local);
    const plan = planAutoLogin({ session, local, formUser: c.formUser ?? 'admin', errorShown: c.errorShown ?? false, now });
    expect(plan).toEqual(c.want);
    expect(session.data).toEqual(c.leftSession ?? c.session ?? {});
    expect(local.data).toEqual(c.leftLocal ?? c.local ?? {});
  });
});

describe('recent user ids', () => {
  it.each([
    [null, 'a', ['a']],
    ['["b","a","c"]', 'a', ['a', 'b', 'c']],
    ['["1","2","3","4","5"]', '6', ['6', '1', '2', '3', '4']],
    ['{"x":1}', 'a', ['a']],
    ['oops', 'a', ['a']],
  ])('%s + %s -> %j', (stored, user, want) => expect(pushRecentId(stored, user)).toEqual(want));
});

describe('branding is forced off in this build', () => {
  const stored = JSON.stringify({ enabled: true, brandName: 'Other', companyName: 'Co', logoUrl: 'data:image/png;base64,AA' });
  it.each([
    ['a custom record switched on', stored, false, { enabled: false, brandName: 'Tavrix', companyName: 'Site Co' }],
    ['no record', null, false, { enabled: false, brandName: 'Tavrix', companyName: 'Site Co' }],
    ['a build that allows it', stored, true, { enabled: true, brandName: 'Other', companyName: 'Co', logoUrl: 'data:image/png;base64,AA' }],
  ])('%s', (_name, text, allowed, want) => expect(effectiveBranding(() => text, 'Site Co', allowed)).toEqual(want));
});
