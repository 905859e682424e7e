// The folder name dialog: a new folder, or a new name for one.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';

export interface NameDialogProps {
  mode: 'add' | 'rename';
  initial: string;
  onDone: (name: string) => void;
  onCancel: () => void;
}

export function NameDialog({ mode, initial, onDone, onCancel }: NameDialogProps) {
  const { t } = useI18n();
  const [name, setName] = useState(initial);
  const done = () => {
    if (name.trim() !== '') onDone(name.trim());
  };
  return (
    <Modal width={340} onEscape={onCancel} onEnter={done} onBackdrop={onCancel} testId="schedule-name-dialog">
      <div className="tv-sched-dialog">
        <div className="tv-sched-dialog-title">{t(mode === 'add' ? 'schedule.folderDialog' : 'schedule.menuRename').trim()}</div>
        <label className="tv-sched-dialog-field">
          {t(mode === 'add' ? 'schedule.folderName' : 'schedule.renameLabel')}
          <input autoFocus value={name} placeholder={t('schedule.folderPlaceholder')} onChange={(e) => setName(e.target.value)} />
        </label>
        <div className="tv-sched-dialog-buttons">
          <button type="button" className="tv-btn" onClick={onCancel}>
            {t('schedule.cancel')}
          </button>
          <button type="button" className="tv-btn tv-btn-primary" onClick={done}>
            {t(mode === 'add' ? 'schedule.add' : 'schedule.rename')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
