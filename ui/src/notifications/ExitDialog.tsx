// The question before the application ends (login screen and main frame); once confirmed it
// says so and calls onConfirmed 1500 ms later.
import { Button } from 'antd';
import { Cpu, Database, Network, Activity, Power } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

import { useI18n } from '../i18n/I18nProvider';
import { Modal } from '../kit/Modal';

export const kExitDelayMs = 1500;

export function ExitDialog({ onCancel, onConfirmed }: { onCancel: () => void; onConfirmed: () => void }) {
  const { t } = useI18n();
  const [closing, setClosing] = useState(false);
  // The latest callback, so a parent that re-renders while closing does not restart the wait.
  const confirmed = useRef(onConfirmed);
  confirmed.current = onConfirmed;
  useEffect(() => {
    if (!closing) return;
    const timer = setTimeout(() => confirmed.current(), kExitDelayMs);
    return () => clearTimeout(timer);
  }, [closing]);
  if (closing) {
    return (
      <Modal width={420} testId="exit-dialog">
        <div className="tv-login-exit">
          <Power className="tv-alert-icon" size={28} />
          <div className="tv-dialog-title">{t('login.exitingTitle')}</div>
          <div className="tv-dialog-message">{t('login.exitingText')}</div>
        </div>
      </Modal>
    );
  }
  const items = [
    { icon: Cpu, key: 'login.exitItemEngine' },
    { icon: Network, key: 'login.exitItemModbus' },
    { icon: Database, key: 'login.exitItemDatabase' },
    { icon: Activity, key: 'login.exitItemData' },
  ];
  return (
    <Modal width={440} onEscape={onCancel} testId="exit-dialog">
      <div className="tv-login-exit">
        <div className="tv-dialog-title">{t('login.exitTitle')}</div>
        <div className="tv-dialog-message">{t('login.exitText')}</div>
        <ul className="tv-login-exit-items">
          {items.map(({ icon: Icon, key }) => (
            <li key={key}>
              <Icon size={14} /> {t(key)}
            </li>
          ))}
        </ul>
        <div className="tv-dialog-buttons">
          <Button onClick={onCancel}>{t('login.exitCancel')}</Button>
          <Button type="primary" danger onClick={() => setClosing(true)}>
            {t('login.exitConfirm')}
          </Button>
        </div>
      </div>
    </Modal>
  );
}
