// The one HTTP road to the API: JSON in and out, no default time-out (a call sets its own),
// and the reply convention {status: "success" | "error", message?}.
import { apiBase } from './desktop';

export const kSessionTokenKey = 'scada_session_token';
// The token the window held when it switched the server's project itself (sessionStorage, so the
// page the switch reloads knows it too).
export const kLeftSessionTokenKey = 'scada_left_session_token';

export interface StatusReply {
  status?: string;
  message?: string;
  [field: string]: unknown;
}

export interface RequestOptions {
  timeoutMs?: number;
  headers?: Record<string, string>;
  base?: string;
  // Outlives the page (the logout sent while it unloads).
  keepalive?: boolean;
  // Reads a successful reply's text in place of JSON.parse (a caller that can reuse what it read
  // before from the same text).
  parse?: (text: string) => unknown;
  // Ends the call when the caller gives up (a cancelled scan); it rejects with the abort.
  signal?: AbortSignal;
  // A call under a session of its own (the credential check): the window's session is neither
  // sent nor ended by the answer.
  withoutSession?: boolean;
}

// The web server asks for the login session on its API routes; the loopback API ignores it.
export function sessionHeaders(): Record<string, string> {
  try {
    const token = sessionStorage.getItem(kSessionTokenKey);
    return token ? { Authorization: `Bearer ${token}` } : {};
  } catch {
    return {};
  }
}

// A call that got no HTTP answer. The codes are those the login screen tells apart: the time-out
// ran out, the server could not be reached, or it took the request and sent no readable reply.
export type TransportCode = 'ECONNABORTED' | 'ERR_NETWORK' | 'ERR_NO_RESPONSE';

export class TransportError extends Error {
  constructor(
    message: string,
    readonly code: TransportCode,
  ) {
    super(message);
  }
}

// Told of a 401 to a request that carried the window's current session: the server ended it
// (idle time, logout, a project switch, a change of the account), so the window's session is
// over too. The refusal's body comes along: it may say which of these happened.
let onUnauthorized: ((body: unknown) => void) | undefined;
export function setUnauthorizedHandler(handler: ((body: unknown) => void) | undefined): void {
  onUnauthorized = handler;
}

// While the window replaces its own session (the server ends every session of an account whose
// record changed), a refusal of the old token is expected and ends nothing: neither for a request
// sent before or during the renewal, nor for one whose answer comes after it, when the token it
// carried is no longer the window's.
let renewals = 0;
let renewalsStarted = 0;
export async function whileRenewingSession<T>(run: () => Promise<T>): Promise<T> {
  renewals += 1;
  renewalsStarted += 1;
  try {
    return await run();
  } finally {
    renewals -= 1;
  }
}

interface SentSession {
  authorization: string | undefined;
  renewalsStarted: number;
  renewing: boolean;
}

// Accounts belong to a project, so the server ends the session of the project the window itself
// switched away from: a refusal of that token is expected and ends nothing. A switch made
// elsewhere leaves no mark, and its refusal ends the window's session.
function leftSession(authorization: string): boolean {
  try {
    const left = sessionStorage.getItem(kLeftSessionTokenKey);
    return left !== null && authorization === `Bearer ${left}`;
  } catch {
    return false;
  }
}

function endsSession(sent: SentSession): boolean {
  if (sent.authorization === undefined || sent.renewing || renewals > 0) return false;
  if (leftSession(sent.authorization)) return false;
  return sent.renewalsStarted === renewalsStarted && sessionHeaders().Authorization === sent.authorization;
}

export class HttpError extends Error {
  constructor(
    message: string,
    readonly httpStatus: number,
    readonly body: unknown,
  ) {
    super(message);
  }
}

function isTimeout(error: unknown): boolean {
  return error instanceof DOMException && (error.name === 'TimeoutError' || error.name === 'AbortError');
}

async function request<T>(method: string, path: string, body: unknown, options: RequestOptions): Promise<T> {
  const session = options.withoutSession ? {} : sessionHeaders();
  const sent: SentSession = { authorization: session.Authorization, renewalsStarted, renewing: renewals > 0 };
  const headers: Record<string, string> = { ...session, ...(options.headers ?? {}) };
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  const init: RequestInit = { method, headers };
  if (body !== undefined) init.body = JSON.stringify(body);
  const signals = [options.signal, options.timeoutMs !== undefined ? AbortSignal.timeout(options.timeoutMs) : undefined].filter(
    (x): x is AbortSignal => x !== undefined,
  );
  if (signals.length > 0) init.signal = signals.length === 1 ? signals[0] : AbortSignal.any(signals);
  if (options.keepalive) init.keepalive = true;
  let reply: Response;
  try {
    reply = await fetch(`${options.base ?? apiBase}${path}`, init);
  } catch (error) {
    if (options.signal?.aborted) throw error;
    if (isTimeout(error)) throw new TransportError(`timeout of ${options.timeoutMs ?? 0}ms exceeded`, 'ECONNABORTED');
    throw new TransportError('Network Error', 'ERR_NETWORK');
  }
  let text: string;
  try {
    text = await reply.text();
  } catch (error) {
    if (options.signal?.aborted) throw error;
    if (isTimeout(error)) throw new TransportError(`timeout of ${options.timeoutMs ?? 0}ms exceeded`, 'ECONNABORTED');
    throw new TransportError('No response', 'ERR_NO_RESPONSE');
  }
  let parsed: unknown = undefined;
  if (reply.ok && options.parse) {
    parsed = options.parse(text);
  } else if (text.length > 0) {
    try {
      parsed = JSON.parse(text);
    } catch {
      parsed = text;
    }
  }
  if (reply.status === 401 && endsSession(sent)) onUnauthorized?.(parsed);
  if (!reply.ok) {
    const message =
      parsed && typeof parsed === 'object' && typeof (parsed as StatusReply).message === 'string'
        ? (parsed as StatusReply).message!
        : `Request failed with status code ${reply.status}`;
    throw new HttpError(message, reply.status, parsed);
  }
  return parsed as T;
}

export const http = {
  get: <T = StatusReply>(path: string, options: RequestOptions = {}) => request<T>('GET', path, undefined, options),
  post: <T = StatusReply>(path: string, body: unknown, options: RequestOptions = {}) =>
    request<T>('POST', path, body, options),
  put: <T = StatusReply>(path: string, body: unknown, options: RequestOptions = {}) =>
    request<T>('PUT', path, body, options),
  delete: <T = StatusReply>(path: string, options: RequestOptions = {}) =>
    request<T>('DELETE', path, undefined, options),
};

export function isSuccess(reply: unknown): boolean {
  return !!reply && typeof reply === 'object' && (reply as StatusReply).status === 'success';
}
