import { Cpu, Database, Network, Radio } from 'lucide-react';
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { kExitDialogDelayMs } from './exitSequence';

// Asks before the application ends; once confirmed it says so and starts the exit sequence.
export function ExitDialog({ onCancel, onExit }: { onCancel: () => void; onExit: () => void }) {
  const { t } = useI18n();
  const [closing, setClosing] = useState(false);
  const confirm = () => {
    if (closing) return;
    setClosing(true);
    setTimeout(onExit, kExitDialogDelayMs);
  };
  if (closing) {
    return (
      <Modal width={420} testId="exit-dialog">
        <div className="tv-dialog-title">{t('frame.exit.closing')}</div>
        <div className="tv-dialog-message">{t('frame.exit.closingText')}</div>
      </Modal>
    );
  }
  const items = [
    { icon: Cpu, key: 'frame.exit.engine' },
    { icon: Network, key: 'frame.exit.comm' },
    { icon: Database, key: 'frame.exit.database' },
    { icon: Radio, key: 'frame.exit.collection' },
  ];
  return (
    <Modal width={440} onEscape={onCancel} testId="exit-dialog">
      <div className="tv-dialog-title">{t('frame.exit.title')}</div>
      <div className="tv-dialog-message">{t('frame.exit.text')}</div>
      <ul className="tv-status-list">
        {items.map(({ icon: Icon, key }) => (
          <li key={key}>
            <Icon size={16} /> {t(key)}
          </li>
        ))}
      </ul>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onCancel}>
          {t('common.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" onClick={confirm}>
          {t('frame.exit.confirm')}
        </button>
      </div>
    </Modal>
  );
}
