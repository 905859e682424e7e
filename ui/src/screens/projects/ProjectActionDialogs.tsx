// The small dialogs of the project manager: a notice, the delete and remove confirmations and
// the rename field.
import { useState, type ReactNode } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { fill } from './texts';

export function NoticeBox({ text, onClose }: { text: string; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <Modal width={380} onEscape={onClose} onEnter={onClose} testId="project-notice">
      <div className="tv-dialog-title">{t('projects.noticeTitle')}</div>
      <div className="tv-dialog-message">{text}</div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn tv-btn-primary" onClick={onClose}>
          {t('projects.ok')}
        </button>
      </div>
    </Modal>
  );
}

function ConfirmBox(props: { title: string; children: ReactNode; confirm: string; onConfirm: () => void; onCancel: () => void; testId: string }) {
  const { t } = useI18n();
  return (
    <Modal width={420} onEscape={props.onCancel} testId={props.testId}>
      <div className="tv-dialog-title">{props.title}</div>
      <div className="tv-dialog-message">{props.children}</div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={props.onCancel}>
          {t('projects.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" onClick={props.onConfirm}>
          {props.confirm}
        </button>
      </div>
    </Modal>
  );
}

export function DeleteConfirm({ name, onConfirm, onCancel }: { name: string; onConfirm: () => void; onCancel: () => void }) {
  const { t } = useI18n();
  return (
    <ConfirmBox title={t('projects.deleteTitle')} confirm={t('projects.deleteConfirm')} onConfirm={onConfirm} onCancel={onCancel} testId="project-delete-confirm">
      <div>{fill(t('projects.deleteText'), { name })}</div>
      <div>{t('projects.deleteWarn')}</div>
    </ConfirmBox>
  );
}

export function RemoveConfirm({ name, onConfirm, onCancel }: { name: string; onConfirm: () => void; onCancel: () => void }) {
  const { t } = useI18n();
  return (
    <ConfirmBox title={t('projects.removeTitle')} confirm={t('projects.removeConfirm')} onConfirm={onConfirm} onCancel={onCancel} testId="project-remove-confirm">
      <div>{fill(t('projects.removeText'), { name })}</div>
      <div>{t('projects.removeKeep')}</div>
      <div>{t('projects.removeReadd')}</div>
    </ConfirmBox>
  );
}

export function RenameDialog({ initial, onConfirm, onCancel }: { initial: string; onConfirm: (name: string) => void; onCancel: () => void }) {
  const { t } = useI18n();
  const [name, setName] = useState(initial);
  const confirm = () => {
    if (name.trim() !== '') onConfirm(name.trim());
  };
  return (
    <Modal width={400} onEscape={onCancel} onEnter={confirm} testId="project-rename-dialog">
      <div className="tv-dialog-title">{t('projects.renameTitle')}</div>
      <label className="tv-prompt-label" htmlFor="tv-project-rename">
        {t('projects.renameLabel')}
      </label>
      <input id="tv-project-rename" className="tv-prompt-input" value={name} autoFocus onChange={(event) => setName(event.target.value)} />
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onCancel}>
          {t('projects.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" disabled={name.trim() === ''} onClick={confirm}>
          {t('projects.renameConfirm')}
        </button>
      </div>
    </Modal>
  );
}
