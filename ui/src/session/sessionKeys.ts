// Browser storage keys of the login and the session.
export const SessionKey = {
  clientId: 'scada_client_id', // session: "client_" + 9 base-36 characters, once per window session
  user: 'scada_user', // session: the user id the form starts with
  selectedProject: 'scada_selected_project', // session: id of this login's project
  sessionUser: 'scada_session_user', // session
  sessionProject: 'scada_session_project', // session
  sessionToken: 'scada_session_token', // session: the token of this login's reply
  userRights: 'scada_user_rights', // session: JSON {monitoring, control, admin} of this login's reply
  leftSessionToken: 'scada_left_session_token', // session: the token a switch of this window's own ended
  auth: 'scada_auth', // session
  project: 'scada_project', // session
  lastSession: 'scada_last_session', // local
  recentLoginIds: 'recent_login_ids', // local: JSON array, newest first, at most 5
  loginAttempts: 'scada_login_attempts', // local: refused logins in a row, per user id (JSON object)
  crashAutologin: 'scada_crash_autologin', // local: {user, token, project}, operation mode only
  updateAutologin: 'scada_update_autologin', // local: {user, token, project, expires}
  operationMode: 'scada_operation_mode', // local
  theme: 'scada_theme', // local
} as const;

export const kDiscoverCachePrefix = 'scada_discover_cache_';

// A storage as the rules see it; `keys` lists what it holds (for the prefix clean-up).
export interface KeyStore {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
  keys(): string[];
}

function browserStore(pick: () => Storage): KeyStore {
  const guard = <T>(fn: () => T, fallback: T): T => {
    try {
      return fn();
    } catch {
      return fallback;
    }
  };
  return {
    get: (k) => guard(() => pick().getItem(k), null),
    set: (k, v) => guard(() => pick().setItem(k, v), undefined),
    remove: (k) => guard(() => pick().removeItem(k), undefined),
    keys: () =>
      guard(() => {
        const s = pick();
        const out: string[] = [];
        for (let i = 0; i < s.length; i++) out.push(s.key(i)!);
        return out;
      }, [] as string[]),
  };
}

export const sessionKeys: KeyStore = browserStore(() => sessionStorage);
export const localKeys: KeyStore = browserStore(() => localStorage);
