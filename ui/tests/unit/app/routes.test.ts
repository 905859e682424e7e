import { describe, expect, it } from 'vitest';

import { activeTab, resolveRoute, routingGuard } from '../../../src/app/routes';
import { memoryStore } from '../testing/memoryStore';

describe('routing guard', () => {
  const cases: Array<{
    name: string;
    path: string;
    auth: boolean;
    session?: Record<string, string>;
    page?: string;
    search?: string;
    want: string | null;
    wantSession?: Record<string, string>;
  }> = [
    { name: 'not logged in goes to login', path: '/monitor/graphic', auth: false, want: '/login' },
    { name: 'not logged in stays on login', path: '/login', auth: false, want: null },
    { name: 'logged in on login, edit mode', path: '/login', auth: true, session: { scada_mode: 'edit' }, want: '/edit/graphic' },
    { name: 'logged in on login, no mode', path: '/login', auth: true, want: '/monitor/graphic' },
    { name: 'browser on /edit/trend in monitoring', path: '/edit/trend', auth: true, session: { scada_mode: 'monitoring' }, want: '/monitor/trend' },
    { name: 'edit mode moves a monitor path', path: '/monitor/schedule', auth: true, session: { scada_mode: 'edit' }, want: '/edit/schedule' },
    { name: 'route query kept on rewrite', path: '/edit/graphic', auth: true, search: '?page=p2', want: '/monitor/graphic?page=p2' },
    { name: 'matching mode stays', path: '/edit/graphic', auth: true, session: { scada_mode: 'edit' }, want: null },
    {
      name: 'URL mode=edit stored before the start route',
      path: '/',
      auth: true,
      page: 'mode=edit',
      want: '/edit/graphic',
      wantSession: { scada_mode: 'edit' },
    },
    { name: 'ignored URL mode', path: '/', auth: true, page: 'mode=other', want: '/monitor/graphic' },
    {
      name: 'silent reload returns to its path once',
      path: '',
      auth: true,
      session: { scada_reload_path: '/monitor/trend?x=1' },
      want: '/monitor/trend?x=1',
      wantSession: {},
    },
  ];
  it.each(cases)('$name', (c) => {
    const session = memoryStore(c.session);
    const got = routingGuard(
      { path: c.path, search: c.search ?? '', isAuthenticated: c.auth, pageQuery: new URLSearchParams(c.page ?? '') },
      session,
    );
    expect(got).toBe(c.want);
    if (c.wantSession) expect(session.data).toEqual(c.wantSession);
  });
});

describe('route table', () => {
  const cases: Array<[string, boolean, boolean, ReturnType<typeof resolveRoute>]> = [
    ['/monitor/graphic', false, false, { screen: 'graphic', editable: false }],
    ['/edit/graphic', false, false, { screen: 'graphic', editable: true }],
    ['/edit/reports', false, false, { redirect: '/edit/trend' }],
    ['/monitor/reports', false, false, { redirect: '/monitor/trend' }],
    ['/monitor/bems', false, false, { screen: 'bems', editable: false }],
    ['/edit/psychrometric', false, false, { redirect: '/edit/graphic' }],
    ['/edit/psychrometric', false, true, { screen: 'psychrometric', editable: true }],
    ['/nowhere', false, false, { redirect: '/monitor/graphic' }],
    ['/', false, false, { redirect: '/monitor/graphic' }],
    ['/nowhere', true, false, { redirect: '/monitor/bems' }],
    ['/edit/graphic', true, false, { redirect: '/monitor/bems' }],
    ['/monitor/graphic', true, false, { screen: 'graphic', editable: false }],
    ['/monitor/psychrometric', true, false, { redirect: '/monitor/graphic' }],
  ];
  it.each(cases)('%s (popout %s, psychrometric %s)', (path, popout, psy, want) => {
    expect(resolveRoute(path, popout, psy)).toEqual(want);
  });

  it.each([
    ['/monitor/trend', 'trend'],
    ['/edit/schedule', 'schedule'],
    ['/monitor/reports', 'report'],
    ['/edit/bems', 'bems'],
    ['/monitor/psychrometric', 'psychrometric'],
    ['/monitor/graphic', 'graphic'],
    ['/login', 'graphic'],
  ])('tab of %s is %s', (path, tab) => expect(activeTab(path)).toBe(tab));
});
