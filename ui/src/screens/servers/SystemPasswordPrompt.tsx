// The masked password prompt of the token re-issue: Enter confirms, Escape cancels.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';

export function SystemPasswordPrompt({ onConfirm, onCancel }: { onConfirm: (password: string) => void; onCancel: () => void }) {
  const { t } = useI18n();
  const [password, setPassword] = useState('');
  return (
    <Modal width={380} onEscape={onCancel} onEnter={() => onConfirm(password)} onBackdrop={onCancel} testId="system-password-prompt">
      <div className="tv-dialog-title">{t('servers.token.promptTitle')}</div>
      <p>{t('servers.token.promptLabel')}</p>
      <input type="password" autoFocus autoComplete="off" aria-label={t('servers.token.promptLabel')} value={password} onChange={(e) => setPassword(e.target.value)} />
      <div className="tv-dialog-buttons">
        <button type="button" onClick={onCancel}>
          {t('servers.cancel')}
        </button>
        <button type="button" className="tv-btn-primary" onClick={() => onConfirm(password)}>
          {t('servers.ok')}
        </button>
      </div>
    </Modal>
  );
}
