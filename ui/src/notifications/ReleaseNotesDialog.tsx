import { X } from 'lucide-react';
import { useState } from 'react';

import { useI18n } from '../i18n/I18nProvider';
import { fill } from '../i18n/translate';
import { kAppVersion } from '../platform/version';
import { writeLocal } from '../platform/storage';
import { kLastSeenReleaseKey, kReleaseTable } from './releaseNotes';
import { Modal } from '../kit/Modal';

const kCloseDelayMs = 300;

export function ReleaseNotesDialog({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  const [closing, setClosing] = useState(false);
  const entry = kReleaseTable[0];
  if (!entry) return null;
  const close = () => {
    writeLocal(kLastSeenReleaseKey, kAppVersion);
    setClosing(true);
    setTimeout(onClose, kCloseDelayMs);
  };
  const sections: Array<[string, string[]]> = [
    [t('release.features'), entry.features],
    [t('release.improvements'), entry.improvements],
    [t('release.fixes'), entry.fixes],
  ];
  return (
    <Modal width={520} closing={closing} testId="release-notes">
      <button type="button" className="tv-dialog-close" aria-label={t('dialog.close')} onClick={close}>
        <X size={16} />
      </button>
      <div className="tv-dialog-title">{t('release.title')}</div>
      <div>{fill(t('release.version'), { version: entry.version })}</div>
      <div>{fill(t('release.date'), { date: entry.date })}</div>
      <p>{t('release.intro')}</p>
      {sections
        .filter(([, items]) => items.length > 0)
        .map(([heading, items]) => (
          <section key={heading}>
            <h4>{heading}</h4>
            <ul>
              {items.map((item) => (
                <li key={item}>{t(item)}</li>
              ))}
            </ul>
          </section>
        ))}
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn tv-btn-primary" onClick={close}>
          {t('dialog.ok')}
        </button>
      </div>
    </Modal>
  );
}
