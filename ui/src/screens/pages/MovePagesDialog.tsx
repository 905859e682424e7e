import { useState } from 'react';

import { moveTargets, type PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { fill } from '../../i18n/translate';

const kTopLevel = '';

// The choice leaves out the moved pages and everything below them, so no page goes under itself.
export function MovePagesDialog({ pages, selected, onApply, onCancel }: { pages: PageRecord[]; selected: string[]; onApply: (parentId: string | null) => void; onCancel: () => void }) {
  const { t } = useI18n();
  const [choice, setChoice] = useState(kTopLevel);
  const targets = moveTargets(pages, new Set(selected));
  return (
    <Modal width={420} onEscape={onCancel} testId="move-pages-dialog">
      <div className="tv-dialog-title">{t('pages.moveTitle')}</div>
      <div className="tv-page-dialog-body">
        <p>{fill(t('pages.moveQuestion'), { count: selected.length })}</p>
        <select data-testid="move-target" value={choice} onChange={(event) => setChoice(event.target.value)}>
          <option value={kTopLevel}>{t('pages.moveTopLevel')}</option>
          {targets.map((page) => (
            <option key={page.id} value={page.id}>
              {String(page.name ?? page.id)}
            </option>
          ))}
        </select>
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" onClick={onCancel}>
          {t('pages.cancel')}
        </button>
        <button type="button" className="primary" onClick={() => onApply(choice === kTopLevel ? null : choice)}>
          {t('pages.applyMove')}
        </button>
      </div>
    </Modal>
  );
}
