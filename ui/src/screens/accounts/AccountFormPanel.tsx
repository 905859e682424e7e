// The right side of the account manager: the user id, the password (collapsible when editing,
// with the current password of whoever is logged in), the three permission toggles, and the
// unlock of an account that failed logins have locked.
import { useState } from 'react';

import type { Permissions } from '../../api/users';
import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import { isTopAdmin, type AccountForm } from './accountRules';

const kPerms: ReadonlyArray<[keyof Permissions, string, string]> = [
  ['monitoring', 'account.permMonitoring', 'account.descMonitoring'],
  ['control', 'account.permControl', 'account.descControl'],
  ['admin', 'account.permAdmin', 'account.descAdmin'],
];

export interface AccountFormPanelProps {
  form: AccountForm;
  setForm: (form: AccountForm) => void;
  // The selected account's stored user id, or null when adding.
  editing: string | null;
  // The selected account is the logged-in user's own.
  own: boolean;
  // The selected account is locked by the server; onUnlock opens it.
  lockedAccount: boolean;
  onUnlock: () => void;
  onSave: () => void;
  onCancel: () => void;
}

export function AccountFormPanel({ form, setForm, editing, own, lockedAccount, onUnlock, onSave, onCancel }: AccountFormPanelProps) {
  const { t } = useI18n();
  const [passwordOpen, setPasswordOpen] = useState(false);
  const locked = editing !== null && isTopAdmin(editing);
  const mismatch = form.confirm !== '' && form.password !== form.confirm;
  const passwordFields = (
    <>
      <div className="tv-acc-row">
        <label htmlFor="tv-acc-password">{t(editing === null ? 'account.password' : 'account.newPassword')}</label>
        <input id="tv-acc-password" type="password" autoComplete="new-password" value={form.password} onChange={(e) => setForm({ ...form, password: e.target.value })} />
      </div>
      <div className="tv-acc-row">
        <label htmlFor="tv-acc-confirm">{t('account.passwordConfirm')}</label>
        <input id="tv-acc-confirm" type="password" autoComplete="new-password" value={form.confirm} onChange={(e) => setForm({ ...form, confirm: e.target.value })} />
        {mismatch && <div className="tv-acc-error">{t('account.mismatch')}</div>}
      </div>
      {editing !== null && (
        <div className="tv-acc-row">
          <label htmlFor="tv-acc-current">{t('account.currentPassword')}</label>
          <input id="tv-acc-current" type="password" autoComplete="current-password" value={form.current} onChange={(e) => setForm({ ...form, current: e.target.value })} />
          <small>{t(own ? 'account.currentPasswordOwn' : 'account.currentPasswordAdmin')}</small>
        </div>
      )}
    </>
  );
  return (
    <div className="tv-acc-form" data-testid="account-form">
      <div className="tv-dialog-subtitle">{t(editing === null ? 'account.new' : 'account.edit')}</div>
      <div className="tv-acc-row">
        <label htmlFor="tv-acc-user">{t('account.userId')}</label>
        <input id="tv-acc-user" value={form.userId} disabled={locked} onChange={(e) => setForm({ ...form, userId: e.target.value })} />
      </div>
      {editing === null ? (
        passwordFields
      ) : (
        <>
          <button type="button" className="tv-acc-section-head" aria-expanded={passwordOpen} onClick={() => setPasswordOpen(!passwordOpen)}>
            {passwordOpen ? '▾' : '▸'} {t('account.changePassword')}
          </button>
          {passwordOpen && passwordFields}
        </>
      )}
      {lockedAccount && (
        <div className="tv-acc-locked" data-testid="account-locked">
          <span>{t('account.lockedNotice')}</span>
          <button type="button" className="tv-btn" onClick={onUnlock}>
            {t('account.unlock')}
          </button>
        </div>
      )}
      <div className="tv-dialog-subtitle">{t('account.permissions')}</div>
      {kPerms.map(([key, label, desc]) => (
        <div className="tv-acc-perm" key={key}>
          <div>
            {t(label)}
            <small>{t(desc)}</small>
          </div>
          <Switch
            on={form.permissions[key]}
            label={t(label)}
            disabled={locked}
            onClick={() => !locked && setForm({ ...form, permissions: { ...form.permissions, [key]: !form.permissions[key] } })}
          />
        </div>
      ))}
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onCancel}>
          {t('account.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" onClick={onSave}>
          {t('common.save')}
        </button>
      </div>
    </div>
  );
}
