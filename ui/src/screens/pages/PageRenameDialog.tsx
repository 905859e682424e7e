import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { kPageIcons } from './PageIcon';
import type { RenameRequest } from './usePageActions';

// The page rename dialog (name and icon), and the title edit of a page's title component.
export function PageRenameDialog({ request, onConfirm, onCancel }: { request: RenameRequest; onConfirm: (name: string, icon?: string) => void; onCancel: () => void }) {
  const { t } = useI18n();
  const [name, setName] = useState(request.name);
  const [icon, setIcon] = useState(request.icon ?? 'LayoutTemplate');
  const showsIcon = request.kind === 'page' && !request.isFolder;
  const confirm = () => {
    if (name.trim() === '') return;
    onConfirm(name.trim(), showsIcon ? icon : undefined);
  };
  const title = request.kind === 'title' ? 'pages.titleRenameTitle' : request.isFolder ? 'pages.folderRenameTitle' : 'pages.renameTitle';
  return (
    <Modal width={380} onEscape={onCancel} onEnter={confirm} testId="page-rename-dialog">
      <div className="tv-dialog-title">{t(title)}</div>
      <div className="tv-page-dialog-body">
        <label className="tv-page-rename-row">
          <span>{t('pages.nameLabel')}</span>
          <input data-testid="page-rename-input" autoFocus value={name} onChange={(event) => setName(event.target.value)} />
        </label>
        {showsIcon && (
          <label className="tv-page-rename-row">
            <span>{t('pages.iconLabel')}</span>
            <select value={icon} onChange={(event) => setIcon(event.target.value)}>
              {Object.keys(kPageIcons)
                .filter((key) => key !== 'Folder')
                .map((key) => (
                  <option key={key} value={key}>
                    {key}
                  </option>
                ))}
            </select>
          </label>
        )}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" onClick={onCancel}>
          {t('pages.cancel')}
        </button>
        <button type="button" className="primary" data-testid="page-rename-confirm" onClick={confirm}>
          {t('pages.confirm')}
        </button>
      </div>
    </Modal>
  );
}
