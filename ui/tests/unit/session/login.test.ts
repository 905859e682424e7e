import { describe, expect, it } from 'vitest';

import type { LoginReply, LoginRequest } from '../../../src/api/auth';
import { translate } from '../../../src/i18n/translate';
import { HttpError, TransportError } from '../../../src/platform/http';
import { runLogin, type LoginDeps, type LoginInput } from '../../../src/session/login';
import { fillText, startMode, type LoginMessage } from '../../../src/session/loginRules';
import { keyStore } from './keyStore';

const ko = (m: LoginMessage) => fillText(translate('ko', m.key), m.values);

function harness(over: Partial<LoginDeps> = {}, reply: () => Promise<LoginReply> = async () => ({ status: 'success', token: 'tok' })) {
  const posted: LoginRequest[] = [];
  const opened: unknown[] = [];
  const logins: unknown[][] = [];
  const clock = { now: 1_700_000_000_000 };
  const session = keyStore();
  const local = keyStore();
  const deps: LoginDeps = {
    isDesktop: false,
    session,
    local,
    now: () => clock.now,
    post: async (request) => {
      posted.push(request);
      return reply();
    },
    openProject: async (project) => {
      opened.push(project);
    },
    onLogin: (...args) => logins.push(args),
    ...over,
  };
  return { deps, posted, opened, logins, clock, session, local };
}

const form = (over: Partial<LoginInput> = {}): LoginInput => ({
  userId: 'op1',
  password: 'pw',
  chosenId: null,
  chosenItem: null,
  mode: 'monitoring',
  clientId: 'client_abcdefghi',
  ...over,
});

const httpError = (status: number, body: unknown) => new HttpError(`status ${status}`, status, body);

describe('login reply -> shown text', () => {
  // Every row of the reply table. ADMIN_APP_ONLY stays a row although our back end lets an
  // administrator in from a browser: the screen still reads the answer.
  const rows: Array<[string, () => Promise<LoginReply>, string]> = [
    ['200 other status', async () => ({ status: 'error' }), '로그인에 실패했습니다.'],
    ['403 ALREADY_LOGGED_IN', async () => Promise.reject(httpError(403, { error_code: 'ALREADY_LOGGED_IN' })), '이미 다른 기기 또는 브라우저에서 로그인되어 있습니다.'],
    ['403 ADMIN_APP_ONLY', async () => Promise.reject(httpError(403, { error_code: 'ADMIN_APP_ONLY' })), '관리자 계정은 전용 앱(Tavrix)에서만 로그인할 수 있습니다.'],
    ['401', async () => Promise.reject(httpError(401, { message: 'Invalid credentials' })), '아이디 또는 비밀번호가 올바르지 않습니다. (실패 횟수: 1/10)'],
    ['400 Missing credentials', async () => Promise.reject(httpError(400, { message: 'Missing credentials' })), '아이디와 비밀번호를 모두 입력해주세요.'],
    ['500 Invalid credentials', async () => Promise.reject(httpError(500, { message: 'Invalid credentials' })), '아이디 또는 비밀번호가 올바르지 않습니다.'],
    ['403 User not found', async () => Promise.reject(httpError(403, { message: 'User not found' })), '존재하지 않는 아이디입니다.'],
    ['423 Account locked', async () => Promise.reject(httpError(423, { message: 'Account locked' })), '계정이 잠겨있습니다. 관리자에게 문의하세요.'],
    ['403 Account disabled', async () => Promise.reject(httpError(403, { message: 'Account disabled' })), '비활성화된 계정입니다. 관리자에게 문의하세요.'],
    ['500 other message', async () => Promise.reject(httpError(500, { message: 'database is locked' })), '로그인 오류: database is locked'],
    ['500 empty message', async () => Promise.reject(httpError(500, { message: '' })), '로그인 오류: 알 수 없는 오류'],
    ['our time-out', async () => Promise.reject(new TransportError('timeout of 5000ms exceeded', 'ECONNABORTED')), '서버 응답 시간이 초과되었습니다. 네트워크 상태를 확인해주세요.'],
    ['a "timeout" message', async () => Promise.reject(new Error('socket timeout')), '서버 응답 시간이 초과되었습니다. 네트워크 상태를 확인해주세요.'],
    ['network error', async () => Promise.reject(new TransportError('Network Error', 'ERR_NETWORK')), '서버가 실행 중이지 않습니다. 백엔드 서버를 확인해주세요.'],
    ['"Network Error" message', async () => Promise.reject({ message: 'Network Error' }), '서버가 실행 중이지 않습니다. 백엔드 서버를 확인해주세요.'],
    ['sent, no response', async () => Promise.reject(new TransportError('No response', 'ERR_NO_RESPONSE')), '서버에 연결할 수 없습니다. 서버가 실행 중인지 확인해주세요. (포트: 5001)'],
    ['a request without response', async () => Promise.reject({ message: 'aborted', request: {} }), '서버에 연결할 수 없습니다. 서버가 실행 중인지 확인해주세요. (포트: 5001)'],
  ];
  it.each(rows)('%s', async (_name, reply, want) => {
    const h = harness({}, reply);
    const result = await runLogin(h.deps, form());
    expect(result.ok).toBe(false);
    if (!result.ok) expect(ko(result.message)).toBe(want);
    expect(h.logins).toEqual([]);
  });

  const checks: Array<[string, Partial<LoginDeps>, Partial<LoginInput>, string]> = [
    ['desktop without a project', { isDesktop: true }, { chosenId: null }, '프로젝트를 선택해주세요.'],
    ['empty user id', {}, { userId: '' }, '아이디를 입력해주세요.'],
    ['empty password', {}, { password: '' }, '비밀번호를 입력해주세요.'],
    ['desktop project not yet listed', { isDesktop: true }, { chosenId: 'p1' }, '프로젝트 정보를 불러오는 중입니다. 잠시 후 다시 시도해주세요.'],
  ];
  it.each(checks)('no request: %s', async (_name, deps, input, want) => {
    const h = harness(deps);
    const result = await runLogin(h.deps, form(input));
    expect(!result.ok && ko(result.message)).toBe(want);
    expect(h.posted).toEqual([]);
    expect(h.opened).toEqual([]);
  });
});

describe('refused logins', () => {
  it('are counted per user id; the server locks an account, never the browser; a success clears that id', async () => {
    const h = harness({}, async () => Promise.reject(httpError(401, { message: 'Invalid credentials' })));
    const texts: string[] = [];
    for (let i = 0; i < 3; i++) {
      const r = await runLogin(h.deps, form());
      if (!r.ok) texts.push(ko(r.message));
    }
    const other = await runLogin(h.deps, form({ userId: 'op2' }));
    expect(texts).toEqual([1, 2, 3].map((n) => `아이디 또는 비밀번호가 올바르지 않습니다. (실패 횟수: ${n}/10)`));
    expect(!other.ok && ko(other.message)).toBe('아이디 또는 비밀번호가 올바르지 않습니다. (실패 횟수: 1/10)');
    expect(JSON.parse(h.local.get('scada_login_attempts') ?? '')).toEqual({ op1: 3, op2: 1 });

    // The server's lock of op1: shown as it says, and its count starts afresh.
    h.deps.post = async () => Promise.reject(httpError(403, { status: 'error', message: 'Account locked' }));
    const locked = await runLogin(h.deps, form());
    expect(!locked.ok && ko(locked.message)).toBe('계정이 잠겨있습니다. 관리자에게 문의하세요.');
    expect(JSON.parse(h.local.get('scada_login_attempts') ?? '')).toEqual({ op2: 1 });

    // Nothing in the browser holds the next request back: another account logs in at once.
    h.deps.post = async () => ({ status: 'success', token: 't' });
    expect((await runLogin(h.deps, form({ userId: 'op2' }))).ok).toBe(true);
    expect(h.local.get('scada_login_attempts')).toBeNull();
  });

  it.each([
    [{ status: 'error', message: 'Too many failed logins', retryAfterMinutes: 14 }, 14],
    [{ status: 'error', message: 'Too many failed logins' }, 1],
  ])('an address over its budget (429 %j) names the minutes to wait and counts nothing', async (body, minutes) => {
    const h = harness({}, async () => Promise.reject(httpError(429, body)));
    const r = await runLogin(h.deps, form());
    expect(!r.ok && ko(r.message)).toBe(`로그인 시도 횟수를 초과했습니다. ${minutes}분 후에 다시 시도해주세요.`);
    expect(h.local.data).toEqual({});
  });

  it('texts other than a 401 do not count', async () => {
    const h = harness({}, async () => Promise.reject(new TransportError('Network Error', 'ERR_NETWORK')));
    for (let i = 0; i < 12; i++) await runLogin(h.deps, form());
    expect(h.local.data).toEqual({});
    expect(h.posted).toHaveLength(12);
  });
});

describe('start mode', () => {
  it.each([
    ['admin', null, 'edit'],
    ['admin', 'false', 'edit'],
    ['admin', 'true', 'monitoring'],
    ['op1', null, 'monitoring'],
    ['op1', 'true', 'monitoring'],
    ['Admin', null, 'monitoring'],
  ] as const)('%s with operation mode %s -> %s', (user, operation, want) => expect(startMode(user, operation)).toBe(want));
});

describe('a successful login', () => {
  const project = { id: 'p1', name: 'Plant A', path: '/home/u/Documents/Tavrix/Plant A' };

  it('desktop: switches to the chosen project first, then stores the session keys and hands over', async () => {
    const order: string[] = [];
    const h = harness({
      isDesktop: true,
      openProject: async () => void order.push('switch'),
      post: async (r) => {
        order.push('login');
        expect(r).toEqual({ userId: 'admin', password: 'pw', clientId: 'client_abcdefghi', isDesktop: true, mode: 'edit' });
        return { status: 'success', token: 'tok-1' };
      },
    });
    h.local.set('recent_login_ids', JSON.stringify(['a', 'b', 'admin', 'c', 'd']));
    const result = await runLogin(h.deps, form({ userId: 'admin', chosenId: 'p1', chosenItem: project, mode: 'edit' }));
    expect(result).toEqual({ ok: true, project, mode: 'edit' });
    expect(order).toEqual(['switch', 'login']);
    expect(h.session.data).toEqual({
      scada_selected_project: 'p1',
      scada_session_user: 'admin',
      scada_session_project: 'p1',
      scada_session_token: 'tok-1',
    });
    expect(JSON.parse(h.local.get('recent_login_ids')!)).toEqual(['admin', 'a', 'b', 'c', 'd']);
    expect(h.logins).toEqual([[project, 'admin', 'edit']]);
  });

  it('the automatic login of a reloaded window asks to return to the route it showed', async () => {
    const h = harness({ isDesktop: true, openProject: async () => undefined, post: async () => ({ status: 'success', token: 'tok-2' }) });
    await runLogin(h.deps, form({ userId: 'admin', chosenId: 'p1', chosenItem: project, mode: 'edit', restoreRoute: true }));
    expect(h.logins).toEqual([[project, 'admin', 'edit', true]]);
  });

  it.each([
    ['a rejected switch', async () => Promise.reject(new Error('Project folder not found')), '프로젝트 전환 실패: Project folder not found'],
    ['a switch that timed out', async () => Promise.reject(new TransportError('timeout of 5000ms exceeded', 'ECONNABORTED')), '프로젝트 전환 실패: timeout of 5000ms exceeded'],
  ])('desktop: %s stops the login before its request', async (_name, openProject, want) => {
    const h = harness({ isDesktop: true, openProject });
    const result = await runLogin(h.deps, form({ chosenId: 'p1', chosenItem: project }));
    expect(!result.ok && ko(result.message)).toBe(want);
    expect(h.posted).toEqual([]);
    expect(h.session.data).toEqual({});
  });

  it('browser without a project: the server project, no switch; the token kept for the session header', async () => {
    const h = harness({}, async () => ({ status: 'success', token: 'tok-b', project_name: '' }));
    const result = await runLogin(h.deps, form());
    expect(result).toEqual({ ok: true, project: { id: 'browser_default_project', name: 'Server Project', path: '.' }, mode: 'monitoring' });
    expect(h.opened).toEqual([]);
    expect(h.session.data).toEqual({ scada_selected_project: 'browser_default_project', scada_session_token: 'tok-b' });
  });

  it('operation mode: admin starts monitoring and the crash record is written; outside it the record goes', async () => {
    const h = harness({}, async () => ({ status: 'success', token: 'tok-c' }));
    h.local.set('scada_operation_mode', 'true');
    const on = await runLogin(h.deps, form({ userId: 'admin', mode: 'monitoring' }));
    expect(on.ok && on.mode).toBe('monitoring');
    expect(JSON.parse(h.local.get('scada_crash_autologin')!)).toEqual({ user: 'admin', token: 'tok-c', project: 'browser_default_project' });
    h.local.set('scada_operation_mode', 'false');
    await runLogin(h.deps, form({ userId: 'admin' }));
    expect(h.local.get('scada_crash_autologin')).toBeNull();
  });

  it('an automatic login presents the token and no password', async () => {
    const h = harness();
    await runLogin(h.deps, form({ password: undefined, token: 'old-token' }));
    expect(h.posted[0]).toEqual({ userId: 'op1', token: 'old-token', clientId: 'client_abcdefghi', isDesktop: false, mode: 'monitoring' });
  });
});
