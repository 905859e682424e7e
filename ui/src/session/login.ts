// One login, from the form or an automatic one: the checks, the project switch, the request,
// and what a success or a refusal leaves in storage.
import type { LoginReply, LoginRequest } from '../api/auth';
import {
  clearRefusals,
  classifyLoginFailure,
  kServerProjectName,
  loginProject,
  pushRecentId,
  recordRefusal,
  startMode,
  type LoginMessage,
  type StartMode,
} from './loginRules';
import { SessionKey, type KeyStore } from './sessionKeys';
import type { Project } from './sessionState';

export interface LoginDeps {
  isDesktop: boolean;
  session: KeyStore;
  local: KeyStore;
  now: () => number;
  post: (request: LoginRequest) => Promise<LoginReply>;
  // Switches the back end to the project (desktop); rejects with a message when it cannot.
  openProject: (project: Project) => Promise<void>;
  // restore: the input's restoreRoute.
  onLogin: (project: Project, user: string, mode: StartMode, restore?: boolean) => void;
}

export interface LoginInput {
  userId: string;
  password?: string; // a login from the form
  token?: string; // an automatic login
  chosenId: string | null;
  chosenItem: Project | null; // the list item of chosenId, when the list has it
  mode: StartMode; // the form's mode; the request names the mode the session starts in
  clientId: string;
  // The automatic login of a window whose page was reloaded: back to the route it showed.
  restoreRoute?: boolean;
}

export type LoginResult = { ok: true; project: Project; mode: StartMode } | { ok: false; message: LoginMessage };

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : String(error);
}

// Checks that need no request; the busy state starts only when it answers null.
export function precheckLogin(deps: Pick<LoginDeps, 'isDesktop'>, input: LoginInput): LoginMessage | null {
  if (deps.isDesktop && !input.chosenId) return { key: 'login.chooseProject' };
  if (!input.userId) return { key: 'login.enterUserId' };
  if (input.token === undefined && !input.password) return { key: 'login.enterPassword' };
  return null;
}

function forgetRefusals(local: KeyStore, user: string): void {
  const left = clearRefusals(local.get(SessionKey.loginAttempts), user);
  if (left === null) local.remove(SessionKey.loginAttempts);
  else local.set(SessionKey.loginAttempts, left);
}

export async function runLogin(deps: LoginDeps, input: LoginInput): Promise<LoginResult> {
  const early = precheckLogin(deps, input);
  if (early) return { ok: false, message: early };
  const { session, local } = deps;

  let sessionProject: Project | null = null;
  try {
    sessionProject = JSON.parse(session.get(SessionKey.project) ?? 'null') as Project | null;
  } catch {
    sessionProject = null;
  }
  const target = loginProject(input.chosenItem, sessionProject, input.chosenId);
  if (deps.isDesktop) {
    if (target.path === '.') return { ok: false, message: { key: 'login.projectLoading' } };
    // Logging in against another project's database would check the wrong accounts and let the
    // project load write this project's settings into that database.
    try {
      await deps.openProject(target);
    } catch (error) {
      return { ok: false, message: { key: 'login.switchFailed', values: { message: messageOf(error) } } };
    }
  }

  // The access log records the mode the session starts in, which the form's default mode is
  // not for an administrator (who starts in edit mode outside operation mode).
  const mode = startMode(input.userId, local.get(SessionKey.operationMode));
  const request: LoginRequest = { userId: input.userId, clientId: input.clientId, isDesktop: deps.isDesktop, mode };
  if (input.token !== undefined) request.token = input.token;
  else request.password = input.password ?? '';

  let reply: LoginReply;
  try {
    reply = await deps.post(request);
  } catch (error) {
    const failure = classifyLoginFailure(error);
    if (failure.kind === 'message') {
      // Locked on the server: the next count of this id starts afresh once it is unlocked.
      if (failure.message.key === 'login.accountLocked') forgetRefusals(local, input.userId);
      return { ok: false, message: failure.message };
    }
    const next = recordRefusal(local.get(SessionKey.loginAttempts), input.userId);
    local.set(SessionKey.loginAttempts, next.stored);
    return { ok: false, message: next.message };
  }
  if (!reply || reply.status !== 'success') return { ok: false, message: { key: 'login.error' } };

  forgetRefusals(local, input.userId);
  local.set(SessionKey.recentLoginIds, JSON.stringify(pushRecentId(local.get(SessionKey.recentLoginIds), input.userId)));
  const project: Project = input.chosenItem ?? {
    id: target.id,
    name: typeof reply.project_name === 'string' && reply.project_name !== '' ? reply.project_name : kServerProjectName,
    path: target.path,
  };
  const token = typeof reply.token === 'string' ? reply.token : '';
  session.set(SessionKey.selectedProject, String(project.id ?? ''));
  // The browser presents the token to the web server on every call; the desktop window also
  // logs in again with it after a reload.
  if (token) session.set(SessionKey.sessionToken, token);
  else session.remove(SessionKey.sessionToken);
  if (deps.isDesktop) {
    session.set(SessionKey.sessionUser, input.userId);
    session.set(SessionKey.sessionProject, String(project.id ?? ''));
  }
  // What this user may do, so a write a monitoring-only account may not make is refused
  // before the operator is asked anything.
  const rights = reply.user?.permissions;
  if (rights && typeof rights === 'object') session.set(SessionKey.userRights, JSON.stringify(rights));
  else session.remove(SessionKey.userRights);
  if (local.get(SessionKey.operationMode) === 'true') {
    local.set(SessionKey.crashAutologin, JSON.stringify({ user: input.userId, token, project: project.id ?? '' }));
  } else {
    local.remove(SessionKey.crashAutologin);
  }
  if (input.restoreRoute) deps.onLogin(project, input.userId, mode, true);
  else deps.onLogin(project, input.userId, mode);
  return { ok: true, project, mode };
}
