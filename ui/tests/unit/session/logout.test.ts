import { describe, expect, it } from 'vitest';

import { followLogoutBroadcast, logoutSession, type LogoutDeps } from '../../../src/session/logout';
import { keyStore } from './keyStore';

function deps(over: Partial<LogoutDeps> = {}) {
  const calls: string[] = [];
  const session = keyStore({
    scada_client_id: 'client_123456789',
    scada_user: 'admin',
    scada_session_user: 'admin',
    scada_session_token: 'tok',
    scada_session_project: 'p1',
    scada_auth: 'true',
    scada_project: '{"id":"p1"}',
    scada_discover_cache_tcp: '[]',
    scada_discover_cache_bacnet: '[]',
    scada_selected_project: 'p1',
    scada_mode: 'edit',
  });
  const local = keyStore({ scada_last_session: '{}', recent_login_ids: '["admin"]' });
  const d: LogoutDeps = {
    isDesktop: true,
    isChildWindow: false,
    userId: 'admin',
    session,
    local,
    postLogout: async (ref) => {
      // The server's session is named while the token is still there.
      calls.push(`logout ${ref.userId} ${ref.clientId} token=${session.get('scada_session_token')}`);
    },
    emitBroadcast: async () => void calls.push('broadcast'),
    restoreMainWindow: () => calls.push('restore'),
    closeWindow: () => calls.push('close'),
    signOut: () => calls.push('signOut'),
    ...over,
  };
  return { d, calls, session, local };
}

const kLeft = { session: { scada_client_id: 'client_123456789', scada_selected_project: 'p1', scada_mode: 'edit' }, local: { recent_login_ids: '["admin"]' } };

describe('logout', () => {
  // Admin is no exception: a kept token would log the next reload back in and leave viewers open.
  it.each([
    ['admin, main window', 'admin', false, ['logout admin client_123456789 token=tok', 'signOut', 'broadcast']],
    ['an operator, main window', 'op1', false, ['logout op1 client_123456789 token=tok', 'signOut', 'broadcast']],
    ['admin, viewer window', 'admin', true, ['logout admin client_123456789 token=tok', 'signOut', 'broadcast', 'restore', 'close']],
  ] as const)('%s: removes the token keys and broadcasts', async (_name, userId, isChildWindow, want) => {
    const { d, calls, session, local } = deps({ userId, isChildWindow });
    await logoutSession(d);
    expect(calls).toEqual(want);
    expect(session.data).toEqual(kLeft.session);
    expect(local.data).toEqual(kLeft.local);
  });

  it('a failed logout request still ends the window session; a browser does not broadcast', async () => {
    const { d, calls, session } = deps({ isDesktop: false, postLogout: async () => Promise.reject(new Error('down')) });
    await logoutSession(d);
    expect(calls).toEqual(['signOut']);
    expect(session.data).toEqual(kLeft.session);
  });

  it.each([
    [false, ['signOut', 'restore']],
    [true, ['signOut', 'close']],
  ] as const)('the broadcast in a window (child %s) clears it and moves it', (isChildWindow, want) => {
    const { d, calls, session } = deps({ isChildWindow });
    followLogoutBroadcast(d);
    expect(calls).toEqual(want);
    expect(session.data).toEqual(kLeft.session);
  });
});
