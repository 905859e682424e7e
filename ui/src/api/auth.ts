// Login, logout, the session heartbeat and the server probe.
import { apiBase } from '../platform/desktop';
import { http, sessionHeaders, type StatusReply } from '../platform/http';
import { emit, on, send } from '../platform/invoke';

export interface LoginRequest {
  userId: string;
  password?: string;
  token?: string;
  clientId: string;
  isDesktop: boolean;
  mode: 'edit' | 'monitoring';
}

export interface LoginReply extends StatusReply {
  token?: string;
  user?: { username?: string; role?: string; permissions?: { monitoring?: boolean; control?: boolean; admin?: boolean } };
  project_name?: string;
}

export interface SessionRef {
  userId: string;
  clientId: string;
}

export const postLogin = (request: LoginRequest) => http.post<LoginReply>('/login', request);
export const postLogout = (session: SessionRef) => http.post<StatusReply>('/logout', session);
export const postHeartbeat = (session: SessionRef) => http.post<StatusReply>('/heartbeat/session', session);
export const getHealth = (timeoutMs: number) => http.get<StatusReply>('/health', { timeoutMs });
export const getConfigs = () => http.get<StatusReply>('/configs');

// Switches the back end to a project folder (the login's project step until the project
// screens hand in their own opener).
export const postConfigureProject = (path: string, timeoutMs: number) =>
  http.post<StatusReply>('/configure-project', { path }, { timeoutMs });

// The logout sent as the page unloads: a keep-alive request (it carries the session header the
// web server asks for), else a beacon. A page cannot tell a close from a reload, so it says it is
// unloading: the server keeps the session a moment for the reloaded page, which uses it at once.
export function sendLogoutBeacon(session: SessionRef): void {
  const body = JSON.stringify({ ...session, unloading: true });
  try {
    void fetch(`${apiBase}/logout`, {
      method: 'POST',
      keepalive: true,
      headers: { 'Content-Type': 'application/json', ...sessionHeaders() },
      body,
    }).catch(() => undefined);
  } catch {
    try {
      navigator.sendBeacon(`${apiBase}/logout`, body);
    } catch {
      // The session ends by its idle time.
    }
  }
}

// The session's shell road (desktop): the broadcast that ends every window's session, and the
// window moves that follow it.
export const kLogoutBroadcast = 'scada-logout-broadcast';
export const emitLogoutBroadcast = () => emit(kLogoutBroadcast, {});
export const onLogoutBroadcast = (handler: () => void) => on(kLogoutBroadcast, () => handler());
export const restoreMainWindow = () => send('restore_main_window');
export const closeThisWindow = () => send('close-window');
export const confirmAppClose = () => send('app_close_confirmed');
export const onAppCloseRequested = (handler: () => void) => on('app-close-requested', () => handler());
export const onMainCloseRequested = (handler: () => void) => on('main-close-requested', () => handler());
