// The administrator check before the database tools: the server decides, the field never
// outlives a failure.
import { Loader2, ShieldCheck } from 'lucide-react';
import { useState } from 'react';

import { checkCredentials, type CredentialAnswer } from '../../api/users';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { kTopAdmin } from './accountRules';
import './accounts.css';

export interface AdminAuthDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onAuthenticated: () => void;
  check?: (userId: string, password: string) => Promise<CredentialAnswer>;
}

export function AdminAuthDialog({ isOpen, onClose, onAuthenticated, check = checkCredentials }: AdminAuthDialogProps) {
  const { t } = useI18n();
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  if (!isOpen) return null;
  const close = () => {
    setPassword('');
    setError('');
    onClose();
  };
  const submit = async () => {
    if (busy || password.trim() === '') return;
    setBusy(true);
    const answer = await check(kTopAdmin, password);
    setBusy(false);
    setPassword('');
    if (answer.ok) {
      setError('');
      onAuthenticated();
      onClose();
    } else {
      setError(`⚠️ ${answer.message || t('admin.wrongPassword')}`);
    }
  };
  return (
    <Modal width={360} testId="admin-auth" onEscape={close}>
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">
          <ShieldCheck size={16} /> {t('admin.title')}
        </span>
      </div>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <div className="tv-acc-row">
          <label htmlFor="tv-admin-password">{t('admin.enterPassword')}</label>
          <input
            id="tv-admin-password"
            type="password"
            autoFocus
            autoComplete="off"
            placeholder="Password"
            value={password}
            onChange={(event) => setPassword(event.target.value)}
          />
          {error && (
            <div className="tv-acc-error" role="alert" data-testid="admin-auth-error">
              {error}
            </div>
          )}
        </div>
        <div className="tv-dialog-buttons">
          <button type="button" className="tv-btn" onClick={close}>
            {t('admin.cancel')}
          </button>
          <button type="submit" className="tv-btn tv-btn-primary" disabled={busy}>
            {busy ? <Loader2 size={14} className="tv-acc-spin" /> : t('admin.confirm')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
