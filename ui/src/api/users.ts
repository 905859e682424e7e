// The accounts room: the user list and its changes, and the server's yes or no to a password.
import { isDesktop } from '../platform/desktop';
import { HttpError, TransportError, http, type StatusReply } from '../platform/http';

export interface Permissions {
  monitoring: boolean;
  control: boolean;
  admin: boolean;
}

export interface Account {
  id: string;
  userId: string;
  permissions: Permissions;
  // Locked by the server after repeated failed logins, until it runs out or an administrator unlocks it.
  locked: boolean;
}

export interface AccountChange {
  userId: string;
  // Left out when not typed: the stored password stays.
  password?: string;
  // With a new password: the current password of the one who asks (their own account's).
  currentPassword?: string;
  permissions?: Permissions;
}

function flag(value: unknown): boolean {
  return value === true;
}

function account(entry: unknown): Account | null {
  if (!entry || typeof entry !== 'object') return null;
  const e = entry as Record<string, unknown>;
  const userId = typeof e.userId === 'string' ? e.userId : typeof e.id === 'string' ? e.id : '';
  if (userId === '') return null;
  const p = (e.permissions && typeof e.permissions === 'object' ? e.permissions : {}) as Record<string, unknown>;
  return {
    id: typeof e.id === 'string' ? e.id : userId,
    userId,
    permissions: { monitoring: flag(p.monitoring), control: flag(p.control), admin: flag(p.admin) },
    locked: flag(e.locked),
  };
}

export async function getUsers(): Promise<Account[]> {
  const reply = await http.get<StatusReply & { users?: unknown }>('/users', { timeoutMs: 10000 });
  if (reply?.status !== 'success' || !Array.isArray(reply.users)) throw new Error(reply?.message ?? 'users not read');
  return reply.users.map(account).filter((a): a is Account => a !== null);
}

export const createUser = (change: AccountChange) => http.post<StatusReply>('/users', change, { timeoutMs: 10000 });
export const updateUser = (oldUserId: string, change: AccountChange) =>
  http.put<StatusReply>(`/users/${encodeURIComponent(oldUserId)}`, change, { timeoutMs: 10000 });
export const unlockUser = (userId: string) =>
  http.post<StatusReply>(`/users/${encodeURIComponent(userId)}/unlock`, {}, { timeoutMs: 10000 });
export const deleteUser = (userId: string) => http.delete<StatusReply>(`/users/${encodeURIComponent(userId)}`, { timeoutMs: 10000 });

export type CredentialAnswer = { ok: true } | { ok: false; message?: string };

// The server's message of a refused call, else the error's own text.
export function messageOf(error: unknown): string | undefined {
  if (error instanceof HttpError) {
    const body = error.body as StatusReply | undefined;
    return typeof body?.message === 'string' ? body.message : undefined;
  }
  if (error instanceof TransportError) return error.message;
  return error instanceof Error ? error.message : undefined;
}

function clientIdOfCheck(random: () => number): string {
  return `check_${Math.floor(random() * 36 ** 9).toString(36).padStart(9, '0')}`;
}

// The login route is the only password check the server offers, and it opens a session (and
// records a LOGIN) each time. The check logs in under a client id of its own, without the
// window's token (its 401 must not end the window's session), and ends that session at once.
export async function checkCredentials(userId: string, password: string, random: () => number = Math.random): Promise<CredentialAnswer> {
  const clientId = clientIdOfCheck(random);
  let reply: StatusReply & { token?: unknown };
  try {
    reply = await http.post('/login', { userId, password, clientId, isDesktop, mode: 'monitoring' }, { timeoutMs: 10000, withoutSession: true });
  } catch (error) {
    const message = messageOf(error);
    return message === undefined ? { ok: false } : { ok: false, message };
  }
  const token = typeof reply?.token === 'string' ? reply.token : '';
  if (token !== '') {
    await http
      .post('/logout', { userId, clientId }, { timeoutMs: 10000, withoutSession: true, headers: { Authorization: `Bearer ${token}` } })
      .catch(() => undefined);
  }
  if (reply?.status === 'success' || token !== '') return { ok: true };
  return typeof reply?.message === 'string' ? { ok: false, message: reply.message } : { ok: false };
}

// A login under the window's own client id, its token for the window to keep: the server ends
// every session of an account whose record changed.
export async function renewSession(userId: string, password: string, clientId: string, mode: 'edit' | 'monitoring'): Promise<string | null> {
  try {
    const reply = await http.post<StatusReply & { token?: unknown }>('/login', { userId, password, clientId, isDesktop, mode }, { timeoutMs: 10000, withoutSession: true });
    return typeof reply?.token === 'string' && reply.token !== '' ? reply.token : null;
  } catch {
    return null;
  }
}
