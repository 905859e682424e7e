// The user's own password change: the user store checks the current password and stores the
// new one in the same request.
import { X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

import { messageOf, updateUser } from '../../api/users';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { passwordRefusal, serverRefusalKey, type PasswordFields, type SessionRenewal } from './accountRules';
import './accounts.css';

export const kCloseAfterSuccessMs = 1500;

export interface PasswordChangeDialogProps {
  isOpen: boolean;
  onClose: () => void;
  user: { userId: string };
  // Runs the change and tells the owner of the stored new password: the server ends the
  // account's sessions, the owner opens the window's again.
  renew?: SessionRenewal;
}

const kEmpty: PasswordFields = { current: '', next: '', confirm: '' };

export function PasswordChangeDialog({ isOpen, onClose, user, renew }: PasswordChangeDialogProps) {
  const { t } = useI18n();
  const [fields, setFields] = useState<PasswordFields>(kEmpty);
  const [error, setError] = useState('');
  const [done, setDone] = useState(false);
  const [busy, setBusy] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  if (!isOpen) return null;
  const close = () => {
    clearTimeout(timer.current);
    setFields(kEmpty);
    setError('');
    setDone(false);
    onClose();
  };
  const submit = async () => {
    if (busy || done) return;
    const refusal = passwordRefusal(fields);
    if (refusal) {
      setError(t(refusal));
      return;
    }
    setBusy(true);
    setError('');
    try {
      // No permissions in the body: the stored ones stay.
      const change = async (): Promise<string | null> => {
        try {
          const reply = await updateUser(user.userId, { userId: user.userId, password: fields.next, currentPassword: fields.current });
          return reply?.status === 'success' ? null : reply?.message || 'error';
        } catch (e) {
          return messageOf(e) ?? String(e);
        }
      };
      const message = renew ? await renew(change, fields.next) : await change();
      if (message !== null) {
        const known = serverRefusalKey(message);
        setError(known ? t(known) : message);
        return;
      }
      setFields(kEmpty);
      setDone(true);
      timer.current = setTimeout(close, kCloseAfterSuccessMs);
    } finally {
      setBusy(false);
    }
  };
  const field = (key: keyof PasswordFields, label: string, placeholder: string) => (
    <div className="tv-acc-row">
      <label htmlFor={`tv-pw-${key}`}>{t(label)}</label>
      <input
        id={`tv-pw-${key}`}
        type="password"
        autoComplete={key === 'current' ? 'current-password' : 'new-password'}
        placeholder={placeholder}
        value={fields[key]}
        onChange={(e) => setFields({ ...fields, [key]: e.target.value })}
      />
    </div>
  );
  return (
    <Modal width={380} testId="password-change" onEscape={close}>
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">{t('password.title')}</span>
        <button type="button" className="tv-icon-btn" aria-label="close" onClick={close}>
          <X size={16} />
        </button>
      </div>
      <p>{fill(t('password.intro'), { user: user.userId })}</p>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        {field('current', 'password.current', 'Current Password')}
        {field('next', 'password.new', 'New Password')}
        {field('confirm', 'password.confirm', 'Confirm New Password')}
        {error && (
          <div className="tv-acc-error" role="alert" data-testid="password-error">
            {error}
          </div>
        )}
        {done && (
          <div className="tv-acc-ok" data-testid="password-done">
            {t('password.done')}
          </div>
        )}
        <div className="tv-dialog-buttons">
          <button type="button" className="tv-btn" onClick={close}>
            {t('password.cancel')}
          </button>
          <button type="submit" className="tv-btn tv-btn-primary" disabled={busy || done}>
            {t('password.submit')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
