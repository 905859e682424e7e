// The hash routes of the two working modes, the header tab of a path, and the routing guard.
import { StorageKey, type Mode } from '../platform/storageKeys';

export type Screen = 'login' | 'graphic' | 'trend' | 'schedule' | 'bems' | 'psychrometric';
export type RouteOutcome = { screen: Screen; editable: boolean } | { redirect: string };

const kFullScreens: Record<string, Screen> = {
  '/login': 'login',
  '/monitor/graphic': 'graphic',
  '/edit/graphic': 'graphic',
  '/monitor/trend': 'trend',
  '/edit/trend': 'trend',
  '/monitor/schedule': 'schedule',
  '/edit/schedule': 'schedule',
  '/monitor/bems': 'bems',
  '/edit/bems': 'bems',
};

// What a path shows in the full layout or the pop-out layout.
export function resolveRoute(path: string, popout: boolean, psychrometricOn: boolean): RouteOutcome {
  if (popout) {
    if (path === '/monitor/graphic') return { screen: 'graphic', editable: false };
    if (path === '/monitor/bems' || path === '/edit/bems') return { screen: 'bems', editable: false };
    if (path === '/monitor/psychrometric' || path === '/edit/psychrometric')
      return psychrometricOn ? { screen: 'psychrometric', editable: false } : { redirect: '/monitor/graphic' };
    return { redirect: '/monitor/bems' };
  }
  if (path === '/monitor/reports') return { redirect: '/monitor/trend' };
  if (path === '/edit/reports') return { redirect: '/edit/trend' };
  if (path === '/monitor/psychrometric' || path === '/edit/psychrometric') {
    if (psychrometricOn) return { screen: 'psychrometric', editable: path.startsWith('/edit') };
    return { redirect: path.startsWith('/edit') ? '/edit/graphic' : '/monitor/graphic' };
  }
  const screen = kFullScreens[path];
  if (screen) return { screen, editable: path.startsWith('/edit') && screen !== 'bems' };
  return { redirect: '/monitor/graphic' };
}

export type HeaderTab = 'graphic' | 'trend' | 'schedule' | 'report' | 'bems' | 'psychrometric';

export function activeTab(path: string): HeaderTab {
  if (path.includes('/trend')) return 'trend';
  if (path.includes('/schedule')) return 'schedule';
  if (path.includes('/reports')) return 'report';
  if (path.includes('/bems')) return 'bems';
  if (path.includes('/psychrometric')) return 'psychrometric';
  return 'graphic';
}

export function isEditPath(path: string): boolean {
  return path.startsWith('/edit');
}

export interface SessionStore {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
}

export interface GuardInput {
  path: string;
  search: string; // the route's own query, with its "?"
  isAuthenticated: boolean;
  pageQuery: URLSearchParams; // the query before the "#"
}

export function storedMode(session: SessionStore): Mode {
  return session.get(StorageKey.mode) === 'edit' ? 'edit' : 'monitoring';
}

// Whether the window is in edit mode. Logged in while the route is still the login screen (the
// guard moves it next), the window is already in the mode it goes to, so the other mode's frame,
// title and engine never show for that moment.
export function editModeOf(path: string, isAuthenticated: boolean, session: SessionStore): boolean {
  if (isAuthenticated && path === '/login') return storedMode(session) === 'edit';
  return isEditPath(path);
}

// Where the guard sends the window, or null to stay. Every navigation replaces the history
// entry. Pop-out and viewer windows skip the guard altogether (the caller's check).
export function routingGuard(input: GuardInput, session: SessionStore): string | null {
  const { path, search, isAuthenticated, pageQuery } = input;
  if (!isAuthenticated) return path === '/login' ? null : '/login';
  if (path === '/login') return storedMode(session) === 'edit' ? '/edit/graphic' : '/monitor/graphic';
  const queryMode = pageQuery.get('mode');
  if (queryMode === 'edit' || queryMode === 'monitoring') session.set(StorageKey.mode, queryMode);
  const mode = storedMode(session);
  if (path === '/' || path === '') {
    const reload = session.get(StorageKey.reloadPath);
    if (reload) {
      session.remove(StorageKey.reloadPath);
      return reload;
    }
    return mode === 'edit' ? '/edit/graphic' : '/monitor/graphic';
  }
  if (mode === 'edit' && path.startsWith('/monitor')) return '/edit' + path.slice('/monitor'.length) + search;
  if (mode === 'monitoring' && path.startsWith('/edit')) return '/monitor' + path.slice('/edit'.length) + search;
  return null;
}
