// "히스토리 모델 선택": the history models whose tags become pens.
import { useMemo, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { Modal } from '../../kit/Modal';
import type { HistoryModel } from './trendPens';

export interface ModelPickerDialogProps {
  models: readonly HistoryModel[];
  onAdd: (models: HistoryModel[]) => void;
  onClose: () => void;
}

export function ModelPickerDialog({ models, onAdd, onClose }: ModelPickerDialogProps) {
  const { t } = useI18n();
  const [search, setSearch] = useState('');
  const [chosen, setChosen] = useState<ReadonlySet<string>>(new Set());
  const shown = useMemo(() => {
    const q = search.trim().toLowerCase();
    return q ? models.filter((m) => m.name.toLowerCase().includes(q)) : models;
  }, [models, search]);
  const toggle = (id: string) =>
    setChosen((c) => {
      const next = new Set(c);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const picked = models.filter((m) => chosen.has(m.id));
  return (
    <Modal width={640} onEscape={onClose} testId="trend-model-picker">
      <div className="tv-trend-picker">
        <h3>{t('trend.picker.title')}</h3>
        <div className="tv-trend-picker-sub">{t('trend.picker.subtitle')}</div>
        {models.length === 0 ? (
          <div className="tv-trend-picker-none">
            <div>{t('trend.picker.none')}</div>
            <div>{t('trend.picker.none1')}</div>
            <div>{t('trend.picker.none2')}</div>
          </div>
        ) : (
          <>
            <div className="tv-trend-picker-tools">
              <input placeholder={t('trend.picker.search')} value={search} onChange={(e) => setSearch(e.target.value)} data-testid="trend-picker-search" />
              <button type="button" onClick={() => setChosen(new Set(models.map((m) => m.id)))}>{t('trend.picker.selectAll')}</button>
              <button type="button" onClick={() => setChosen(new Set())}>{t('trend.picker.clear')}</button>
            </div>
            <div className="tv-trend-picker-cards">
              {shown.map((m) => (
                <button key={m.id} type="button" className={`tv-trend-card${chosen.has(m.id) ? ' chosen' : ''}`} data-testid="trend-model-card" onClick={() => toggle(m.id)}>
                  <b>{m.name}</b>
                  <span>{`${t('trend.picker.tagsPrefix')}${m.tags.length}${t('trend.picker.tagsSuffix')}`}</span>
                  {chosen.has(m.id) && <span className="tv-trend-chosen">{t('trend.picker.selected')}</span>}
                </button>
              ))}
            </div>
          </>
        )}
        <footer className="tv-trend-picker-foot">
          <span className="tv-trend-picker-list">{picked.map((m) => m.name).join(', ')}</span>
          <button type="button" onClick={onClose}>{t('trend.picker.cancel')}</button>
          <button type="button" className="primary" disabled={picked.length === 0} data-testid="trend-picker-add" onClick={() => onAdd(picked)}>
            {fill(t('trend.picker.addCount'), { count: picked.length })}
          </button>
        </footer>
      </div>
    </Modal>
  );
}
