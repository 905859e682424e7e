// The confirmation of emptying the whole tag table: the button works only for the exact word.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';

export const kResetWord = '초기화';

export function ResetTagsDialog({ onConfirm, onMismatch, onCancel }: { onConfirm: () => void; onMismatch: () => void; onCancel: () => void }) {
  const { t } = useI18n();
  const [word, setWord] = useState('');
  const matches = word === kResetWord;
  const run = () => (matches ? onConfirm() : onMismatch());
  return (
    <Modal width={420} onEscape={onCancel} onEnter={() => matches && run()} testId="tag-reset">
      <div className="tv-dialog-title">{t('tags.reset.title')}</div>
      <p>{t('tags.reset.warning')}</p>
      <p>
        {t('tags.reset.askBefore')}
        <b>'{kResetWord}'</b>
        {t('tags.reset.askAfter')}
      </p>
      <input autoFocus aria-label="reset word" value={word} onChange={(e) => setWord(e.target.value)} />
      <div className="tv-dialog-buttons">
        <button type="button" onClick={onCancel}>
          {t('tags.footer.close')}
        </button>
        <button type="button" className="danger" disabled={!matches} onClick={run}>
          {t('tags.reset.run')}
        </button>
      </div>
    </Modal>
  );
}
