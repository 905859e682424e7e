// The form of one collection model; every change goes to the owner as the whole new form.
import { FolderOpen, X } from 'lucide-react';

import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import {
  intervalChoice,
  kCustom,
  kFixedIntervals,
  kSaveMethods,
  kUnitMarker,
  kUnits,
  unitChoice,
  type CollectionModel,
} from './rules/collectionModel';

export interface CollectionModelFormProps {
  form: CollectionModel;
  disabled: boolean;
  canBrowse: boolean;
  tagName: (id: string) => string;
  onChange: (form: CollectionModel) => void;
  onName: (name: string) => void;
  onBrowse: () => void;
  onPickTag: () => void;
}

export function CollectionModelForm({ form, disabled, canBrowse, tagName, onChange, onName, onBrowse, onPickTag }: CollectionModelFormProps) {
  const { t } = useI18n();
  const set = (changes: Partial<CollectionModel>) => onChange({ ...form, ...changes });
  const event = form.method === 'EVENT';
  const interval = intervalChoice(form.interval);
  const unit = unitChoice(form.unit);
  const tags = Array.isArray(form.tags) ? form.tags : [];
  return (
    <fieldset className="tv-coll-form" disabled={disabled} data-testid="collection-form">
      <label>
        {t('collection.name')}
        <input name="name" value={form.name ?? ''} onChange={(e) => onName(e.target.value)} />
      </label>
      <label>
        {t('collection.savePath')}
        <span className="tv-coll-row">
          <input name="savePath" value={form.savePath ?? ''} readOnly />
          <button type="button" className="tv-btn" disabled={!canBrowse} onClick={onBrowse}>
            <FolderOpen size={14} /> {t('collection.browse')}
          </button>
        </span>
      </label>
      <label>
        {t('collection.method')}
        <select name="method" value={form.method ?? 'INTERVAL'} onChange={(e) => set({ method: e.target.value })}>
          <option value="INTERVAL">{t('collection.method.INTERVAL')}</option>
          <option value="EVENT">{t('collection.method.EVENT')}</option>
        </select>
      </label>
      <label>
        {t('collection.interval')}
        <span className="tv-coll-row">
          <select name="interval" value={interval} disabled={event} onChange={(e) => set({ interval: e.target.value === kCustom ? '' : e.target.value })}>
            {kFixedIntervals.map((text) => (
              <option key={text} value={text}>
                {text}
              </option>
            ))}
            <option value={kCustom}>{t('collection.custom')}</option>
          </select>
          {interval === kCustom && !event && (
            <>
              <input
                name="intervalSeconds"
                type="number"
                min={1}
                value={form.interval ?? ''}
                placeholder={t('collection.intervalPlaceholder')}
                onChange={(e) => set({ interval: e.target.value })}
              />
              <span>{t('collection.seconds')}</span>
            </>
          )}
        </span>
        {event && <span className="tv-coll-note">{t('collection.eventNote')}</span>}
      </label>
      <label>
        {t('collection.unit')}
        <span className="tv-coll-row">
          <select name="unit" value={unit} onChange={(e) => set({ unit: e.target.value === kCustom ? kUnitMarker : e.target.value })}>
            <option value="">{t('collection.unitNone')}</option>
            {kUnits.map((text) => (
              <option key={text} value={text}>
                {text}
              </option>
            ))}
            <option value={kCustom}>{t('collection.custom')}</option>
          </select>
          {unit === kCustom && (
            <input
              name="unitText"
              value={form.unit === kUnitMarker ? '' : (form.unit ?? '')}
              placeholder={t('collection.unitPlaceholder')}
              onChange={(e) => set({ unit: e.target.value === '' ? kUnitMarker : e.target.value })}
            />
          )}
        </span>
      </label>
      <div className="tv-coll-field">
        <span>{t('collection.tags')}</span>
        <button type="button" className="tv-btn" onClick={onPickTag}>
          {tags.length === 0 ? t('collection.addTag') : fillText(t('collection.changeTag'), { count: tags.length })}
        </button>
        <ul className="tv-coll-tags" data-testid="collection-tags">
          {tags.length === 0 && <li className="tv-coll-note">{t('collection.noTags')}</li>}
          {tags.map((id) => (
            <li key={id}>
              <span>{tagName(id)}</span>
              <button type="button" className="tv-icon-btn" aria-label={t('collection.removeTag')} onClick={() => set({ tags: tags.filter((x) => x !== id) })}>
                <X size={14} />
              </button>
            </li>
          ))}
        </ul>
      </div>
      <div className="tv-coll-field">
        <span>{t('collection.retention')}</span>
        {kSaveMethods.map((method) => (
          <label key={method} className="tv-coll-choice">
            <span className="tv-coll-row">
              <input type="radio" name="saveMethod" value={method} checked={form.saveMethod === method} onChange={() => set({ saveMethod: method })} />
              <b>{t(`collection.keep.${method}`)}</b>
            </span>
            <span className="tv-coll-note">{t(`collection.keepNote.${method}`)}</span>
          </label>
        ))}
        <span className="tv-coll-row">
          <span>{t('collection.retentionDays')}</span>
          <input
            name="retentionDays"
            type="number"
            min={1}
            value={form.retentionDays || 30}
            onChange={(e) => set({ retentionDays: e.target.value === '' ? undefined : Number(e.target.value) })}
          />
          <span>{t('collection.retentionMB')}</span>
          <input
            name="retentionMB"
            type="number"
            min={100}
            value={form.retentionMB || 1000}
            onChange={(e) => set({ retentionMB: e.target.value === '' ? undefined : Number(e.target.value) })}
          />
          <span>MB</span>
        </span>
      </div>
    </fieldset>
  );
}
