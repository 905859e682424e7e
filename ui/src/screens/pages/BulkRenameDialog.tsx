import { useState } from 'react';

import type { PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { fill } from '../../i18n/translate';

export function BulkRenameDialog({ pages, onApply, onCancel }: { pages: PageRecord[]; onApply: (names: Map<string, string>) => void; onCancel: () => void }) {
  const { t } = useI18n();
  const [names, setNames] = useState<Record<string, string>>({});
  return (
    <Modal width={460} onEscape={onCancel} testId="bulk-rename-dialog">
      <div className="tv-dialog-title">{t('pages.bulkRenameTitle')}</div>
      <div className="tv-page-dialog-body">
        {pages.map((page) => (
          <label key={page.id} className="tv-page-rename-row">
            <span>{fill(t('pages.oldName'), { name: String(page.name ?? '') })}</span>
            <input
              data-page-id={page.id}
              placeholder={t('pages.newNamePlaceholder')}
              value={names[page.id] ?? ''}
              onChange={(event) => setNames((n) => ({ ...n, [page.id]: event.target.value }))}
            />
          </label>
        ))}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" onClick={onCancel}>
          {t('pages.cancel')}
        </button>
        <button type="button" className="primary" onClick={() => onApply(new Map(Object.entries(names)))}>
          {t('pages.applyRename')}
        </button>
      </div>
    </Modal>
  );
}
