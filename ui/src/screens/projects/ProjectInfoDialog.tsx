// The current project's name and description; Escape cancels, Ctrl+Enter saves.
import { useLayoutEffect, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import type { ProjectInfoEdit } from '../../session/project/projectActions';

export interface ProjectInfoDialogProps {
  name: string;
  description: string;
  onSave: (edit: ProjectInfoEdit) => void;
  onCancel: () => void;
}

const kFocusDelayMs = 100;

export function ProjectInfoDialog({ name: initialName, description: initialDescription, onSave, onCancel }: ProjectInfoDialogProps) {
  const { t } = useI18n();
  const [name, setName] = useState(initialName);
  const [description, setDescription] = useState(initialDescription);
  const field = useRef<HTMLInputElement>(null);
  const latest = useRef({ name, description, onSave });
  latest.current = { name, description, onSave };
  const save = () => {
    const { name: n, description: d, onSave: s } = latest.current;
    if (n.trim() !== '') s({ name: n, description: d });
  };

  useLayoutEffect(() => {
    const timer = setTimeout(() => field.current?.focus(), kFocusDelayMs);
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Enter' && event.ctrlKey) {
        event.preventDefault();
        save();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      clearTimeout(timer);
      window.removeEventListener('keydown', onKey, true);
    };
  }, []);

  return (
    <Modal width={460} onEscape={onCancel} testId="project-info-dialog">
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">{t('projectActions.infoTitle')}</span>
      </div>
      <label className="tv-prompt-label" htmlFor="tv-project-info-name">
        {t('projectActions.infoName')}
      </label>
      <input
        id="tv-project-info-name"
        ref={field}
        className="tv-prompt-input"
        value={name}
        placeholder={t('projectActions.infoNamePlaceholder')}
        autoComplete="off"
        onChange={(event) => setName(event.target.value)}
      />
      <label className="tv-prompt-label" htmlFor="tv-project-info-description">
        {t('projectActions.infoDescription')}
      </label>
      <textarea
        id="tv-project-info-description"
        className="tv-prompt-input"
        rows={4}
        value={description}
        placeholder={t('projectActions.infoDescriptionPlaceholder')}
        onChange={(event) => setDescription(event.target.value)}
      />
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onCancel}>
          {t('projectActions.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" disabled={name.trim() === ''} onClick={save}>
          {t('projectActions.infoSave')}
        </button>
      </div>
    </Modal>
  );
}
