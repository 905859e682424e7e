// The one HTTP road to the API: JSON in and out, no default time-out (a call sets its own),
// and the reply convention {status: "success" | "error", message?}.
import { apiBase } from './desktop';

export const kSessionTokenKey = 'scada_session_token';

export interface StatusReply {
  status?: string;
  message?: string;
  [field: string]: unknown;
}

export interface RequestOptions {
  timeoutMs?: number;
  headers?: Record<string, string>;
  base?: string;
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

export class HttpError extends Error {
  constructor(
    message: string,
    readonly httpStatus: number,
    readonly body: unknown,
  ) {
    super(message);
  }
}

async function request<T>(method: string, path: string, body: unknown, options: RequestOptions): Promise<T> {
  const headers: Record<string, string> = { ...sessionHeaders(), ...(options.headers ?? {}) };
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  const init: RequestInit = { method, headers };
  if (body !== undefined) init.body = JSON.stringify(body);
  if (options.timeoutMs !== undefined) init.signal = AbortSignal.timeout(options.timeoutMs);
  const reply = await fetch(`${options.base ?? apiBase}${path}`, init);
  const text = await reply.text();
  let parsed: unknown = undefined;
  if (text.length > 0) {
    try {
      parsed = JSON.parse(text);
    } catch {
      parsed = text;
    }
  }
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
