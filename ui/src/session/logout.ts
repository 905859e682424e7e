// The end of a window's session: asked for here, forced by the server, or broadcast by another
// window. Every road removes the session's token keys, so a reload cannot log back in with them.
import { kDiscoverCachePrefix, SessionKey, type KeyStore } from './sessionKeys';

export interface LogoutDeps {
  isDesktop: boolean;
  isChildWindow: boolean; // a viewer or pop-out window
  userId: string;
  session: KeyStore;
  local: KeyStore;
  postLogout: (ref: { userId: string; clientId: string }) => Promise<unknown>;
  emitBroadcast: () => Promise<void>;
  restoreMainWindow: () => void;
  closeWindow: () => void;
  signOut: () => void;
}

const kTokenKeys = [SessionKey.user, SessionKey.sessionUser, SessionKey.sessionToken, SessionKey.sessionProject];

export function clearSessionKeys(session: KeyStore, local: KeyStore): void {
  for (const key of kTokenKeys) session.remove(key);
  session.remove(SessionKey.auth);
  session.remove(SessionKey.project);
  local.remove(SessionKey.lastSession);
  for (const key of session.keys()) if (key.startsWith(kDiscoverCachePrefix)) session.remove(key);
}

// The logout after its confirmation (or forced): the server's session first, while the token is
// still there to name it, then this window, then every other window.
export async function logoutSession(deps: LogoutDeps): Promise<void> {
  const clientId = deps.session.get(SessionKey.clientId);
  if (clientId) {
    try {
      await deps.postLogout({ userId: deps.userId, clientId });
    } catch {
      // The server's session ends by its idle time.
    }
  }
  deps.signOut();
  clearSessionKeys(deps.session, deps.local);
  if (!deps.isDesktop) return;
  await deps.emitBroadcast().catch(() => undefined);
  if (deps.isChildWindow) {
    deps.restoreMainWindow();
    deps.closeWindow();
  }
}

// Another window logged out: this one follows.
export function followLogoutBroadcast(deps: Pick<LogoutDeps, 'isChildWindow' | 'session' | 'local' | 'signOut' | 'restoreMainWindow' | 'closeWindow'>): void {
  deps.signOut();
  clearSessionKeys(deps.session, deps.local);
  if (deps.isChildWindow) deps.closeWindow();
  else deps.restoreMainWindow();
}

// The text a window shows when the server refused its session, by the refusal's "error_code".
const kSessionEndTexts: Readonly<Record<string, string>> = {
  SESSION_LOGGED_OUT: 'session.end.loggedOut',
  SESSION_EXPIRED: 'session.end.expired',
  SESSION_ACCOUNT_CHANGED: 'session.end.accountChanged',
  SESSION_PROJECT_SWITCHED: 'session.end.projectSwitched',
  SESSION_RENEWED: 'session.end.renewed',
  SESSION_DISPLACED: 'session.end.displaced',
};

export function sessionEndTextKey(refusal: unknown): string {
  const code = refusal && typeof refusal === 'object' ? (refusal as { error_code?: unknown }).error_code : undefined;
  return (typeof code === 'string' && kSessionEndTexts[code]) || 'session.end.unknown';
}
