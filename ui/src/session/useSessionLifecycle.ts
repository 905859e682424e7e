// What keeps a logged-in window's session and ends it: the heartbeat, the logout as the page
// unloads, a 401 from the server, and the logout broadcast of another window.
import { useCallback, useEffect, useLayoutEffect, useRef } from 'react';

import {
  closeThisWindow,
  emitLogoutBroadcast,
  onLogoutBroadcast,
  postHeartbeat,
  postLogout,
  restoreMainWindow,
  sendLogoutBeacon,
} from '../api/auth';
import { useI18n } from '../i18n/I18nProvider';
import { isDesktop } from '../platform/desktop';
import { setUnauthorizedHandler } from '../platform/http';
import { StorageKey } from '../platform/storageKeys';
import { followLogoutBroadcast, logoutSession, sessionEndTextKey, type LogoutDeps } from './logout';
import { localKeys, SessionKey, sessionKeys } from './sessionKeys';
import { sessionStore, useSessionStore } from './sessionStore';

export const kHeartbeatMs = 30000;

// Reloads the page started itself keep the server's session: the page comes back logged in.
let selfReload = false;
export function reloadWithoutLogout(): void {
  selfReload = true;
  window.location.reload();
}
export function isSelfReload(): boolean {
  return selfReload || sessionKeys.get(StorageKey.silentReload) === 'true';
}

export interface WindowPlace {
  isMainWindow: boolean;
  isChildWindow: boolean; // viewer or pop-out
}

function logoutDeps(place: WindowPlace): LogoutDeps {
  const state = sessionStore.getState();
  return {
    isDesktop,
    isChildWindow: place.isChildWindow,
    userId: state.currentUser,
    session: sessionKeys,
    local: localKeys,
    postLogout,
    emitBroadcast: emitLogoutBroadcast,
    restoreMainWindow,
    closeWindow: closeThisWindow,
    signOut: () => sessionStore.getState().signOut(),
  };
}

// The logout without its question (the question is the screen's).
export function endSession(place: WindowPlace): Promise<void> {
  return logoutSession(logoutDeps(place));
}

// `refusal`: the body of the server's 401, which names why the session ended; `showMessage`
// tells the user so (the window's message box, handed in from above).
export function useSessionLifecycle(place: WindowPlace, showMessage: (text: string) => void): { forcedLogout: (refusal?: unknown) => void } {
  const { t } = useI18n();
  const isAuthenticated = useSessionStore((s) => s.isAuthenticated);
  const placeRef = useRef(place);
  placeRef.current = place;
  const ending = useRef(false);

  const forcedLogout = useCallback(
    (refusal?: unknown) => {
      if (ending.current || !sessionStore.getState().isAuthenticated) return;
      ending.current = true;
      endSession(placeRef.current).finally(() => {
        ending.current = false;
      });
      showMessage(t(sessionEndTextKey(refusal)));
    },
    [t, showMessage],
  );

  // Any call the server refuses for want of the window's session ends it here (the HTTP road
  // leaves out refusals of a token the window no longer holds, as during its renewal).
  useEffect(() => {
    setUnauthorizedHandler(forcedLogout);
    return () => setUnauthorizedHandler(undefined);
  }, [forcedLogout]);

  // The heartbeat runs in every mode: the server ends a session left idle. Its first beat goes at
  // once, so a reloaded page takes its session back before the server lets it go.
  useEffect(() => {
    if (!place.isMainWindow || !isAuthenticated) return;
    const beat = () => {
      const clientId = sessionKeys.get(SessionKey.clientId);
      if (!clientId || !sessionStore.getState().isAuthenticated) return;
      postHeartbeat({ userId: sessionStore.getState().currentUser, clientId }).catch(() => undefined);
    };
    beat();
    const timer = window.setInterval(beat, kHeartbeatMs);
    return () => window.clearInterval(timer);
  }, [place.isMainWindow, isAuthenticated]);

  // The logout as the page goes away, unless the page reloads itself.
  useLayoutEffect(() => {
    if (!place.isMainWindow) return;
    const onHide = () => {
      const state = sessionStore.getState();
      const clientId = sessionKeys.get(SessionKey.clientId);
      if (!state.isAuthenticated || !clientId || isSelfReload()) return;
      sendLogoutBeacon({ userId: state.currentUser, clientId });
    };
    window.addEventListener('pagehide', onHide);
    return () => window.removeEventListener('pagehide', onHide);
  }, [place.isMainWindow]);

  // Another desktop window logged out.
  useEffect(() => {
    if (!isDesktop) return;
    return onLogoutBroadcast(() =>
      followLogoutBroadcast({
        isChildWindow: placeRef.current.isChildWindow,
        session: sessionKeys,
        local: localKeys,
        signOut: () => sessionStore.getState().signOut(),
        restoreMainWindow,
        closeWindow: closeThisWindow,
      }),
    );
  }, []);

  return { forcedLogout };
}
