// The account screens' rules: the top administrator, role names, the form's checks and the
// request a save sends.
import type { AccessEntry } from '../../api/logs';
import type { AccountChange, Permissions } from '../../api/users';

export const kTopAdmin = 'admin';

export const isTopAdmin = (userId: string) => userId.toLowerCase() === kTopAdmin;

export function roleName(p: Permissions): 'Administrator' | 'Operator' | 'Viewer' {
  if (p.admin) return 'Administrator';
  if (p.control) return 'Operator';
  return 'Viewer';
}

export interface AccountForm {
  userId: string;
  password: string;
  confirm: string;
  permissions: Permissions;
}

export const kNewAccountForm: AccountForm = { userId: '', password: '', confirm: '', permissions: { monitoring: true, control: false, admin: false } };
// After a save: the form emptied, every permission off.
export const kClearedForm: AccountForm = { userId: '', password: '', confirm: '', permissions: { monitoring: false, control: false, admin: false } };

export type SavePlan =
  | { refusal: 'account.enterUserId' | 'account.mismatch' | 'account.enterPassword' }
  | { method: 'PUT'; target: string; change: AccountChange }
  | { method: 'POST'; change: AccountChange };

// `editing` is the selected account's stored user id, or null when adding.
export function planSave(form: AccountForm, editing: string | null): SavePlan {
  const userId = form.userId.trim();
  if (userId === '') return { refusal: 'account.enterUserId' };
  if (form.password !== form.confirm) return { refusal: 'account.mismatch' };
  if (editing === null) {
    if (form.password === '') return { refusal: 'account.enterPassword' };
    return { method: 'POST', change: { userId, password: form.password, permissions: form.permissions } };
  }
  // The top administrator keeps its name whatever the form holds (its toggles are locked).
  const change: AccountChange = { userId: isTopAdmin(editing) ? editing : userId, permissions: form.permissions };
  if (form.password !== '') change.password = form.password;
  return { method: 'PUT', target: editing, change };
}

// A change of the window's own account, run so that the window keeps a session: the change
// answers null when stored or the failure's text; the renewal answers the same.
export type SessionRenewal = (change: () => Promise<string | null>, password: string) => Promise<string | null>;

// Nothing to store: same name, same rights, no password.
export function unchanged(stored: { userId: string; permissions: Permissions }, change: AccountChange): boolean {
  const p = change.permissions;
  return (
    change.password === undefined &&
    change.userId === stored.userId &&
    (!p || (p.monitoring === stored.permissions.monitoring && p.control === stored.permissions.control && p.admin === stored.permissions.admin))
  );
}

export type PasswordFields = { current: string; next: string; confirm: string };

export function passwordRefusal(f: PasswordFields): 'password.fillAll' | 'password.mismatch' | null {
  if (f.current === '' || f.next === '' || f.confirm === '') return 'password.fillAll';
  if (f.next !== f.confirm) return 'password.mismatch';
  return null;
}

// The newest LOGIN of the user (the log is newest first; the timestamp decides when not).
export function lastLoginOf(logs: readonly AccessEntry[], userId: string): string | null {
  let best: string | null = null;
  for (const e of logs) {
    if (e.action !== 'LOGIN' || e.user_id !== userId) continue;
    const stamp = String(e.timestamp ?? '');
    if (best === null || stamp > best) best = stamp;
  }
  return best;
}
