// The login screen's downgrade: a version from the list, a confirmation, then the installer page
// of that version.
import { History } from 'lucide-react';
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { fill } from '../../i18n/translate';
import { loginDowngradeList } from '../../notifications/update/updateRules';

export interface LoginDowngradeDialogProps {
  ownVersion: string;
  onCancel: () => void;
  onRun: (version: string) => void;
}

export function LoginDowngradeDialog({ ownVersion, onCancel, onRun }: LoginDowngradeDialogProps) {
  const { t } = useI18n();
  const versions = loginDowngradeList(ownVersion);
  const [chosen, setChosen] = useState('');
  const [step, setStep] = useState<'choose' | 'confirm'>('choose');
  return (
    <Modal width={420} testId="login-downgrade" onEscape={onCancel}>
      <div className="tv-dialog-header">
        <History size={18} />
        <span className="tv-dialog-title">{step === 'choose' ? t('update.restoreTitle') : t('update.confirmTitle')}</span>
      </div>
      {step === 'choose' ? (
        <div className="tv-update-body">
          <p>{t('update.restoreChoose')}</p>
          <select data-testid="downgrade-version" value={chosen} onChange={(e) => setChosen(e.target.value)} style={{ width: '100%' }}>
            <option value="">{t('update.restoreList')}</option>
            {versions.map((v) => (
              <option key={v} value={v}>
                v{v}
              </option>
            ))}
          </select>
        </div>
      ) : (
        <div className="tv-update-body">
          <p>
            <strong>{fill(t('update.confirmAsk'), { version: chosen })}</strong>
          </p>
          <p>{fill(t('update.confirmNote'), { own: ownVersion })}</p>
          <p>{t('update.confirmNote2')}</p>
        </div>
      )}
      <div className="tv-dialog-buttons">
        {step === 'choose' ? (
          <>
            <button type="button" className="tv-btn" onClick={onCancel}>
              {t('update.cancel')}
            </button>
            <button type="button" className="tv-btn tv-btn-primary" disabled={!chosen} onClick={() => setStep('confirm')}>
              {t('update.next')}
            </button>
          </>
        ) : (
          <>
            <button type="button" className="tv-btn" onClick={() => setStep('choose')}>
              {t('update.back')}
            </button>
            <button type="button" className="tv-btn tv-btn-primary" data-testid="downgrade-run" onClick={() => onRun(chosen)}>
              {t('update.run')}
            </button>
          </>
        )}
      </div>
    </Modal>
  );
}
