// The login's rules as plain functions: what a refused login shows, the count of refusals per
// user id, the start mode, the recent ids, the project of a login and the automatic logins. The
// server locks an account after its failed logins, and an address after its own; the screen
// only shows what the server answers.
import { HttpError, TransportError } from '../platform/http';
import { SessionKey } from './sessionKeys';
import type { Project } from './sessionState';

// A text of the login dictionary with the values its placeholders take.
export interface LoginMessage {
  key: string;
  values?: Record<string, string | number>;
}

export { fill as fillText } from '../i18n/translate';

export const kMaxLoginAttempts = 10;
export const kMaxRecentIds = 5;
export const kUpdateAutologinMs = 180000;
export const kBrowserDefaultProjectId = 'browser_default_project';
export const kServerProjectName = 'Server Project';

const kServerMessages: Record<string, string> = {
  'Missing credentials': 'login.missingCredentials',
  'Invalid credentials': 'login.invalidCredentials',
  'User not found': 'login.userNotFound',
  'Account locked': 'login.accountLocked',
  'Account disabled': 'login.accountDisabled',
};

// A refused login: a refusal the screen counts, or a text to show.
export type LoginFailure = { kind: 'refused' } | { kind: 'message'; message: LoginMessage };

function errorFields(error: unknown): { code: string; message: string; hasRequest: boolean } {
  if (error instanceof TransportError) return { code: error.code, message: error.message, hasRequest: true };
  const e = (error ?? {}) as { code?: unknown; message?: unknown; request?: unknown };
  return {
    code: typeof e.code === 'string' ? e.code : '',
    message: typeof e.message === 'string' ? e.message : '',
    hasRequest: e.request !== undefined,
  };
}

// The reply of a login that did not succeed (an error thrown by the call, or a 200 answer with
// another status) as the screen reads it.
export function classifyLoginFailure(error: unknown): LoginFailure {
  if (error instanceof HttpError) {
    const body = (error.body ?? {}) as { error_code?: unknown; message?: unknown; retryAfterMinutes?: unknown };
    if (error.httpStatus === 401) return { kind: 'refused' };
    if (error.httpStatus === 429) {
      const minutes = typeof body.retryAfterMinutes === 'number' && body.retryAfterMinutes > 0 ? Math.ceil(body.retryAfterMinutes) : 1;
      return { kind: 'message', message: { key: 'login.lockedFor', values: { minutes } } };
    }
    if (error.httpStatus === 403 && body.error_code === 'ALREADY_LOGGED_IN')
      return { kind: 'message', message: { key: 'login.alreadyLoggedIn' } };
    if (error.httpStatus === 403 && body.error_code === 'ADMIN_APP_ONLY')
      return { kind: 'message', message: { key: 'login.adminAppOnly' } };
    const text = typeof body.message === 'string' ? body.message : '';
    const known = kServerMessages[text];
    if (known) return { kind: 'message', message: { key: known } };
    if (text === '') return { kind: 'message', message: { key: 'login.otherErrorEmpty' } };
    return { kind: 'message', message: { key: 'login.otherError', values: { message: text } } };
  }
  const { code, message, hasRequest } = errorFields(error);
  if (code === 'ECONNABORTED' || message.toLowerCase().includes('timeout'))
    return { kind: 'message', message: { key: 'login.timeout' } };
  if (code === 'ERR_NETWORK' || message === 'Network Error') return { kind: 'message', message: { key: 'login.networkError' } };
  if (code === 'ERR_NO_RESPONSE' || hasRequest) return { kind: 'message', message: { key: 'login.noResponse' } };
  if (message === '') return { kind: 'message', message: { key: 'login.otherErrorEmpty' } };
  return { kind: 'message', message: { key: 'login.otherError', values: { message } } };
}

// The refusals counted per user id in this browser (local storage, a JSON object); text that
// does not read as one counts as none.
function refusalCounts(stored: string | null): Record<string, number> {
  try {
    const value = JSON.parse(stored ?? '{}') as unknown;
    if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
    const out: Record<string, number> = {};
    for (const [id, n] of Object.entries(value as Record<string, unknown>)) if (typeof n === 'number' && n > 0) out[id] = n;
    return out;
  } catch {
    return {};
  }
}

// One more refusal of `user`: the counts to store and the text, which shows that user's count.
// Only the last few user ids are kept.
export function recordRefusal(stored: string | null, user: string): { stored: string; message: LoginMessage } {
  const counts = refusalCounts(stored);
  const count = (counts[user] ?? 0) + 1;
  delete counts[user];
  const kept = Object.entries(counts).slice(-(kMaxRecentIds - 1));
  const next = Object.fromEntries([...kept, [user, count]]);
  return { stored: JSON.stringify(next), message: { key: 'login.failedCount', values: { count: Math.min(count, kMaxLoginAttempts) } } };
}

// The counts without `user` (a login of it succeeded, or the server locked it); null when none is left.
export function clearRefusals(stored: string | null, user: string): string | null {
  const counts = refusalCounts(stored);
  delete counts[user];
  return Object.keys(counts).length === 0 ? null : JSON.stringify(counts);
}

export type StartMode = 'edit' | 'monitoring';

export function startMode(user: string, operationMode: string | null): StartMode {
  if (user !== 'admin') return 'monitoring';
  return operationMode === 'true' ? 'monitoring' : 'edit';
}

export function pushRecentId(stored: string | null, user: string): string[] {
  let list: unknown = [];
  try {
    list = JSON.parse(stored ?? '[]');
  } catch {
    list = [];
  }
  const ids = Array.isArray(list) ? list.filter((v): v is string => typeof v === 'string') : [];
  return [user, ...ids.filter((id) => id !== user)].slice(0, kMaxRecentIds);
}

export function parseProject(text: string | null): Project | null {
  if (!text) return null;
  try {
    const value = JSON.parse(text) as unknown;
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Project) : null;
  } catch {
    return null;
  }
}

// The project of a login: the chosen list item, else the window's session project, else the
// server's own.
export function loginProject(chosen: Project | null, sessionProject: Project | null, chosenId: string | null): Project {
  if (chosen) return chosen;
  if (sessionProject) return sessionProject;
  return { id: chosenId || kBrowserDefaultProjectId, name: kServerProjectName, path: '.' };
}

export function switchPath(project: Project): string {
  return project.path || project.name || 'default_project';
}

export function newClientId(random: () => number = Math.random): string {
  let id = '';
  while (id.length < 9) id += Math.floor(random() * 36).toString(36);
  return 'client_' + id;
}

// What a login was handed after a restart or reload.
export interface AutoLoginRecord {
  user: string;
  token: string;
  project: string;
  expires?: number;
}

function parseRecord(text: string | null): AutoLoginRecord | null {
  if (!text) return null;
  try {
    const v = JSON.parse(text) as Record<string, unknown>;
    if (!v || typeof v !== 'object' || typeof v.user !== 'string' || typeof v.token !== 'string') return null;
    const record: AutoLoginRecord = { user: v.user, token: v.token, project: typeof v.project === 'string' ? v.project : '' };
    if (typeof v.expires === 'number') record.expires = v.expires;
    return record;
  } catch {
    return null;
  }
}

export type AutoLoginKind = 'reload' | 'update' | 'crash';

export interface AutoLoginPlan {
  kind: AutoLoginKind;
  user: string;
  token: string;
  project: string; // id of the project to select
  delayMs: number;
  monitoring: boolean; // log in as "monitoring" (operation mode)
}

export interface AutoLoginInput {
  session: { get(key: string): string | null; remove(key: string): void };
  local: { get(key: string): string | null; remove(key: string): void };
  formUser: string;
  errorShown: boolean;
  now: number;
}

// Which automatic login the screen runs, with the storage clean-up each one makes; null when none.
export function planAutoLogin({ session, local, formUser, errorShown, now }: AutoLoginInput): AutoLoginPlan | null {
  const operation = local.get(SessionKey.operationMode) === 'true';
  const sessionUser = session.get(SessionKey.sessionUser);
  const sessionToken = session.get(SessionKey.sessionToken);
  if (sessionUser && sessionToken && formUser === sessionUser && !errorShown) {
    session.remove(SessionKey.sessionToken);
    return {
      kind: 'reload',
      user: sessionUser,
      token: sessionToken,
      project: session.get(SessionKey.selectedProject) ?? '',
      delayMs: 2000,
      monitoring: operation,
    };
  }
  const updateText = local.get(SessionKey.updateAutologin);
  if (updateText !== null) {
    local.remove(SessionKey.updateAutologin);
    const record = parseRecord(updateText);
    if (record && typeof record.expires === 'number' && record.expires > now)
      return { kind: 'update', user: record.user, token: record.token, project: record.project, delayMs: 2500, monitoring: operation };
  }
  const crashText = local.get(SessionKey.crashAutologin);
  if (crashText !== null) {
    const record = parseRecord(crashText);
    if (!operation || !record) {
      local.remove(SessionKey.crashAutologin);
      return null;
    }
    return { kind: 'crash', user: record.user, token: record.token, project: record.project, delayMs: 2500, monitoring: true };
  }
  return null;
}
