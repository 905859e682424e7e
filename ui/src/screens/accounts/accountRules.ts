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

// The server's shortest password, in characters.
export const kMinPasswordLength = 8;

const tooShort = (password: string) => [...password].length < kMinPasswordLength;

export interface AccountForm {
  userId: string;
  password: string;
  confirm: string;
  // With a new password on an existing account: the current password of whoever is logged in.
  current: string;
  permissions: Permissions;
}

export const kNewAccountForm: AccountForm = { userId: '', password: '', confirm: '', current: '', permissions: { monitoring: true, control: false, admin: false } };
// After a save: the form emptied, every permission off.
export const kClearedForm: AccountForm = { userId: '', password: '', confirm: '', current: '', permissions: { monitoring: false, control: false, admin: false } };

export type SavePlan =
  | { refusal: 'account.enterUserId' | 'account.mismatch' | 'account.enterPassword' | 'account.passwordTooShort' | 'account.enterCurrentPassword' }
  | { method: 'PUT'; target: string; change: AccountChange }
  | { method: 'POST'; change: AccountChange };

// `editing` is the selected account's stored user id, or null when adding.
export function planSave(form: AccountForm, editing: string | null): SavePlan {
  const userId = form.userId.trim();
  if (userId === '') return { refusal: 'account.enterUserId' };
  if (form.password !== form.confirm) return { refusal: 'account.mismatch' };
  if (editing === null) {
    if (form.password === '') return { refusal: 'account.enterPassword' };
    if (tooShort(form.password)) return { refusal: 'account.passwordTooShort' };
    return { method: 'POST', change: { userId, password: form.password, permissions: form.permissions } };
  }
  // The top administrator keeps its name whatever the form holds (its toggles are locked).
  const change: AccountChange = { userId: isTopAdmin(editing) ? editing : userId, permissions: form.permissions };
  if (form.password !== '') {
    if (tooShort(form.password)) return { refusal: 'account.passwordTooShort' };
    // The server asks whoever changes a password for their own current one.
    if (form.current === '') return { refusal: 'account.enterCurrentPassword' };
    change.password = form.password;
    change.currentPassword = form.current;
  }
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

export function passwordRefusal(f: PasswordFields): 'password.fillAll' | 'password.mismatch' | 'password.tooShort' | null {
  if (f.current === '' || f.next === '' || f.confirm === '') return 'password.fillAll';
  if (f.next !== f.confirm) return 'password.mismatch';
  if (tooShort(f.next)) return 'password.tooShort';
  return null;
}

// The server's refusals of a password change, as the screens say them; other texts as they come.
const kServerRefusals: Record<string, string> = {
  'Current password is incorrect': 'admin.wrongPassword',
  'Current password required': 'account.enterCurrentPassword',
  'Password must be at least 8 characters': 'account.passwordTooShort',
  'Permission denied': 'account.permissionDenied',
  'Account locked': 'account.lockedAccount',
};

export function serverRefusalKey(message: string): string | null {
  return kServerRefusals[message] ?? null;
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
