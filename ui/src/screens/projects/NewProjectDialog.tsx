// Naming a new project; a name already known is refused before anything is created.
import { useEffect, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { nameTaken, type ProjectListItem } from '../../session/project/projectList';
import { textOr } from './texts';

export interface NewProjectDialogProps {
  open: boolean;
  projects: readonly ProjectListItem[];
  onCreate: (name: string) => void;
  onCancel: () => void;
}

const kFocusDelayMs = 100;

export function NewProjectDialog({ open, projects, onCreate, onCancel }: NewProjectDialogProps) {
  const { t } = useI18n();
  const [name, setName] = useState('');
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (!open) return;
    const timer = setTimeout(() => {
      setName('');
      input.current?.focus();
    }, kFocusDelayMs);
    return () => clearTimeout(timer);
  }, [open]);
  if (!open) return null;
  const taken = nameTaken(projects, name);
  const valid = name.trim() !== '' && !taken;
  const create = () => {
    if (valid) onCreate(name.trim());
  };
  return (
    <Modal width={460} onEscape={onCancel} onEnter={create} testId="new-project-dialog">
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">{t('projects.newTitle')}</span>
      </div>
      <div className="tv-dialog-subtitle">
        <div>{t('projects.newLine1')}</div>
        <div>{t('projects.newLine2')}</div>
      </div>
      <label className="tv-prompt-label" htmlFor="tv-new-project-name">
        {t('projects.newLabel')}
        <span style={{ color: '#ef4444' }}>*</span>
      </label>
      <input
        id="tv-new-project-name"
        ref={input}
        className="tv-prompt-input"
        value={name}
        autoComplete="off"
        onChange={(event) => setName(event.target.value)}
      />
      {taken ? (
        <div className="tv-project-error" role="alert">
          {t('projects.nameTaken')}
        </div>
      ) : (
        <div className="tv-project-hint">{t('projects.newHint')}</div>
      )}
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onCancel}>
          {textOr(t, 'login.cancel', '취소')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" disabled={!valid} onClick={create}>
          {textOr(t, 'login.create', '프로젝트 생성')}
        </button>
      </div>
    </Modal>
  );
}
