// Choosing a pane's history models: cards with a name search, all / none, and the count on the
// confirming button.
import { useMemo, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { modelKey, modelName, type ReportModel } from './reportRules';

export interface ReportModelDialogProps {
  models: readonly ReportModel[];
  selected: readonly string[];
  onConfirm: (ids: string[]) => void;
  onClose: () => void;
}

export function ReportModelDialog({ models, selected, onConfirm, onClose }: ReportModelDialogProps) {
  const { t } = useI18n();
  const [chosen, setChosen] = useState<string[]>(() => selected.filter((id) => models.some((m) => modelKey(m) === id)));
  const [search, setSearch] = useState('');
  const shown = useMemo(() => {
    const needle = search.trim().toLowerCase();
    return models.filter((m) => !needle || modelName(m).toLowerCase().includes(needle));
  }, [models, search]);
  const toggle = (id: string) => setChosen((list) => (list.includes(id) ? list.filter((x) => x !== id) : [...list, id]));
  const names = models.filter((m) => chosen.includes(modelKey(m))).map(modelName);
  return (
    <Modal width={560} onEscape={onClose} onBackdrop={onClose} testId="report-model-dialog">
      <div className="tv-report-dialog">
        <h3>{t('report.dialogTitle')}</h3>
        <p className="tv-report-dialog-sub">{t('report.dialogSubtitle')}</p>
        {models.length === 0 ? (
          <div className="tv-report-dialog-empty">
            <p>{t('report.noModels')}</p>
            <p>{t('report.noModelsLine1')}</p>
            <p>{t('report.noModelsLine2')}</p>
          </div>
        ) : (
          <>
            <div className="tv-report-dialog-tools">
              <input className="tv-input" placeholder={t('report.dialogSearch')} value={search} onChange={(e) => setSearch(e.target.value)} />
              <button type="button" className="tv-btn" onClick={() => setChosen(models.map(modelKey))}>
                {t('report.selectAll')}
              </button>
              <button type="button" className="tv-btn" onClick={() => setChosen([])}>
                {t('report.clearAll')}
              </button>
            </div>
            <div className="tv-report-cards">
              {shown.map((m) => {
                const id = modelKey(m);
                const on = chosen.includes(id);
                return (
                  <button type="button" key={id} className={`tv-report-card${on ? ' selected' : ''}`} data-model-id={id} onClick={() => toggle(id)}>
                    <span className="tv-report-card-name">{modelName(m)}</span>
                    <span className="tv-report-card-count">{t('report.tagCount').replace('{n}', String(Array.isArray(m.tags) ? m.tags.length : 0))}</span>
                    {on && <span className="tv-report-card-mark">{t('report.selected')}</span>}
                  </button>
                );
              })}
            </div>
          </>
        )}
        <div className="tv-report-dialog-foot">
          <span className="tv-report-dialog-names">{names.join(', ')}</span>
          <button type="button" className="tv-btn" onClick={onClose}>
            {t('report.cancel')}
          </button>
          <button type="button" className="tv-btn tv-btn-primary" disabled={models.length === 0} onClick={() => onConfirm(chosen)}>
            {t('report.confirmCount').replace('{n}', String(chosen.length))}
          </button>
        </div>
      </div>
    </Modal>
  );
}
