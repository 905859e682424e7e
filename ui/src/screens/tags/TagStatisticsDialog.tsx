// The statistics of the tag table: kinds, groups, and the project's alarm rules and collection
// models (handed in by the main view, which holds them).
import { useEffect, useState } from 'react';

import { tagsApi } from '../../api/tags';
import type { TagStatisticsDialogProps } from '../../canvas/binding/tagPicker';
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { tagStatistics, type TagStatistics } from './rules/tagStatistics';

async function settle<T>(run: (() => Promise<T> | T) | undefined, fallback: T): Promise<T> {
  try {
    return run ? await run() : fallback;
  } catch {
    return fallback;
  }
}

export function TagStatisticsDialog({ isOpen, onClose, alarmRules, collectionModels, companyName, api }: TagStatisticsDialogProps) {
  const { t } = useI18n();
  const [stats, setStats] = useState<TagStatistics | null>(null);
  useEffect(() => {
    if (!isOpen) return;
    let current = true;
    setStats(null);
    const tags = api ?? tagsApi();
    // Each request may fail alone.
    void Promise.all([settle(() => tags.list(), {}), settle(alarmRules, []), settle(collectionModels, [])]).then(([list, alarms, models]) => {
      if (current) setStats(tagStatistics(list, alarms, models));
    });
    return () => {
      current = false;
    };
  }, [isOpen, api, alarmRules, collectionModels]);
  if (!isOpen) return null;
  const card = (label: string, value: number, id: string) => (
    <div className="tv-tags-stat-card" data-stat={id}>
      <div>{label}</div>
      <b>{value}</b>
    </div>
  );
  return (
    <Modal width={520} onEscape={onClose} onBackdrop={onClose} testId="tag-statistics">
      <div className="tv-tags-stats-head">
        <div className="tv-tags-stats-product">{t('tags.stats.product')}</div>
        <div>
          {t('tags.stats.version')} {companyName ?? ''}
        </div>
      </div>
      {stats === null ? (
        <div className="tv-tags-empty">{t('tags.stats.loading')}</div>
      ) : (
        <div className="tv-tags-stats">
          <div className="tv-tags-stat-total" data-stat="total">
            <div>{t('tags.stats.total')}</div>
            <b>{stats.total}</b>
            <span>{fillText(t('tags.stats.real'), { count: stats.real })}</span> <span>{fillText(t('tags.stats.virtual'), { count: stats.virtual })}</span>
          </div>
          <div className="tv-tags-stat-cards">
            {card(t('tags.stats.analog'), stats.analog, 'analog')}
            {card(t('tags.stats.digital'), stats.digital, 'digital')}
            {card(t('tags.stats.text'), stats.text, 'text')}
            {card(t('tags.stats.groups'), stats.groups, 'groups')}
          </div>
          <div className="tv-tags-stat-section">{t('tags.stats.alarmsSection')}</div>
          <div className="tv-tags-stat-cards">
            {card(t('tags.stats.digitalAlarms'), stats.digitalAlarms, 'digitalAlarms')}
            {card(t('tags.stats.analogAlarms'), stats.analogAlarms, 'analogAlarms')}
            {card(t('tags.stats.collections'), stats.collections, 'collections')}
          </div>
        </div>
      )}
      <div className="tv-dialog-buttons">
        <button type="button" className="primary" onClick={onClose}>
          {t('tags.stats.ok')}
        </button>
      </div>
    </Modal>
  );
}
