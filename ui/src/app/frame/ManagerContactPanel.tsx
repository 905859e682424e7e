import { UserRound } from 'lucide-react';
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useToast } from '../../notifications/ToastProvider';
import { fill } from '../../i18n/translate';
import { readManagerContact, storeManagerContact, type ManagerContact } from './managerContact';

// The plant's contact person at the foot of the monitoring sidebar; collapsed, one button.
export function ManagerContactPanel({ expanded, onExpand }: { expanded: boolean; onExpand: () => void }) {
  const { t } = useI18n();
  const toast = useToast();
  const [contact, setContact] = useState<ManagerContact>(() => readManagerContact());
  if (!expanded) {
    const unset = t('frame.manager.unset');
    return (
      <button
        type="button"
        className="tv-side-item tv-manager-collapsed"
        title={fill(t('frame.manager.summary'), { name: contact.name || unset, contact: contact.contact || unset })}
        onClick={onExpand}
      >
        <UserRound size={18} />
      </button>
    );
  }
  const toggle = () => {
    if (contact.locked) {
      setContact({ ...contact, locked: false });
      return;
    }
    const saved = { ...contact, locked: true };
    storeManagerContact(saved);
    setContact(saved);
    toast.success(t('frame.manager.saved'));
  };
  return (
    <div className="tv-manager" data-testid="manager-contact">
      <div className="tv-side-heading">{t('frame.manager.title')}</div>
      <input
        placeholder={t('frame.manager.name')}
        aria-label={t('frame.manager.name')}
        value={contact.name}
        disabled={contact.locked}
        onChange={(e) => setContact({ ...contact, name: e.target.value })}
      />
      <input
        placeholder={t('frame.manager.contact')}
        aria-label={t('frame.manager.contact')}
        value={contact.contact}
        disabled={contact.locked}
        onChange={(e) => setContact({ ...contact, contact: e.target.value })}
      />
      <button type="button" className="tv-btn" onClick={toggle}>
        {t(contact.locked ? 'frame.manager.edit' : 'frame.manager.save')}
      </button>
    </div>
  );
}
