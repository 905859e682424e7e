// The edit form of one tag: its fields by kind, general and advanced tabs. Saving sends the
// stored record with the edited fields replaced, through the one tag body.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { kScaleSuggestions, stepScale } from './rules/scale';
import { storedFields, type TagFields } from '../../api/tagRecords/tagBody';
import type { TagRow } from '../../api/tagRecords/tagRows';

const kVirtualKinds = ['VA', 'VD', 'SV'];
const kRealKinds = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD'];
const kAnalogReal = new Set(['AD', 'AI', 'AO']);
const kDigitalReal = new Set(['BD', 'BI', 'BO']);
const kBems = ['none', 'cooling_heating', 'heating_device', 'lighting', 'motive_power', 'other'];
const kPriorities = Array.from({ length: 16 }, (_, i) => String(16 - i));

export interface TagEditFormProps {
  row: TagRow;
  isAiEnabled: boolean;
  isBemsEnabled: boolean;
  live: boolean;
  onLiveWrite: (row: TagRow, value: number) => void;
  onSave: (fields: TagFields) => void;
  onCancel: () => void;
}

export function TagEditForm({ row, isAiEnabled, isBemsEnabled, live, onLiveWrite, onSave, onCancel }: TagEditFormProps) {
  const { t } = useI18n();
  const [fields, setFields] = useState<TagFields>(() => storedFields(row.raw, row.group));
  const [scaleText, setScaleText] = useState(() => (fields.scale === null ? '' : String(fields.scale)));
  const [tab, setTab] = useState<'general' | 'advanced'>('general');
  const [liveValue, setLiveValue] = useState('');
  const set = <K extends keyof TagFields>(key: K, value: TagFields[K]) => setFields((f) => ({ ...f, [key]: value }));
  const kind = fields.type;
  const isVirtual = kVirtualKinds.includes(row.type);
  const kinds = isVirtual ? kVirtualKinds : kRealKinds;
  const save = () => {
    const scale = scaleText.trim() === '' ? null : Number(scaleText);
    onSave({ ...fields, scale: scale === null || Number.isFinite(scale) ? scale : null });
  };
  const sendLive = () => {
    const value = Number(liveValue);
    if (liveValue.trim() !== '' && Number.isFinite(value)) onLiveWrite(row, value);
  };

  return (
    <Modal width={560} onEscape={onCancel} testId="tag-edit-form">
      <div className="tv-dialog-title">
        {t('tags.form.title')} <span className="tv-tags-form-key">{row.key}</span>
      </div>
      <div className="tv-tags-form">
        <label>
          {t('tags.form.name')}
          <input name="name" value={fields.name} onChange={(e) => set('name', e.target.value)} />
        </label>
        <label>
          {t('tags.form.kind')}
          <select name="type" value={kind} onChange={(e) => set('type', e.target.value)}>
            {kinds.map((k) => (
              <option key={k} value={k}>
                {t(`tags.formKind.${k}`)}
              </option>
            ))}
            {!kinds.includes(kind) && <option value={kind}>{kind}</option>}
          </select>
        </label>
        <label>
          {t('tags.form.address')}
          <input name="address" value={fields.address} placeholder={t('tags.form.addressHint')} onChange={(e) => set('address', e.target.value)} />
        </label>
        {kAnalogReal.has(kind) && (
          <>
            <label>
              {t('tags.form.dataType')}
              <select name="dataType" value={fields.dataType} onChange={(e) => set('dataType', e.target.value)}>
                {['Int16', 'Int32', 'Float32'].map((d) => (
                  <option key={d} value={d}>
                    {t(`tags.form.dt.${d}`)}
                  </option>
                ))}
                {!['Int16', 'Int32', 'Float32'].includes(fields.dataType) && <option value={fields.dataType}>{fields.dataType}</option>}
              </select>
            </label>
            <label>
              {t('tags.form.byteOrder')}
              {/* The tag store has no byte-order column: shown as the decoding default. */}
              <select name="byteOrder" value="ABCD" disabled>
                {['ABCD', 'CDAB', 'BADC', 'DCBA'].map((b) => (
                  <option key={b} value={b}>
                    {t(`tags.form.bo.${b}`)}
                  </option>
                ))}
              </select>
            </label>
          </>
        )}
        <label>
          {t('tags.form.note')}
          <textarea name="description" value={fields.description} placeholder={t('tags.form.noteHint')} onChange={(e) => set('description', e.target.value)} />
        </label>
        <div className="tv-tags-tabs" role="tablist">
          <button type="button" role="tab" aria-selected={tab === 'general'} onClick={() => setTab('general')}>
            {t('tags.form.general')}
          </button>
          <button type="button" role="tab" aria-selected={tab === 'advanced'} onClick={() => setTab('advanced')}>
            {t('tags.form.advanced')}
          </button>
        </div>
        {tab === 'general' && (
          <div className="tv-tags-tab">
            {kDigitalReal.has(kind) && (
              <>
                <label>
                  {t('tags.form.initial')}
                  <select name="value" value={fields.value === '1' ? '1' : '0'} onChange={(e) => set('value', e.target.value)}>
                    <option value="0">OFF</option>
                    <option value="1">ON</option>
                  </select>
                </label>
                <label>
                  {t('tags.form.offLabel')}
                  <input name="offLabel" value={fields.offLabel} placeholder={t('tags.form.offLabelHint')} onChange={(e) => set('offLabel', e.target.value)} />
                </label>
                <label>
                  {t('tags.form.onLabel')}
                  <input name="onLabel" value={fields.onLabel} placeholder={t('tags.form.onLabelHint')} onChange={(e) => set('onLabel', e.target.value)} />
                </label>
              </>
            )}
            {kAnalogReal.has(kind) && (
              <>
                <label>
                  {t('tags.form.initial')}
                  <input name="value" type="number" value={fields.value} onChange={(e) => set('value', e.target.value)} />
                </label>
                <label>
                  {t('tags.form.rangeMin')}
                  <input name="rangeMin" value={fields.rangeMin ?? '0'} onChange={(e) => set('rangeMin', e.target.value)} />
                </label>
                <label>
                  {t('tags.form.rangeMax')}
                  <input name="rangeMax" value={fields.rangeMax ?? '100'} onChange={(e) => set('rangeMax', e.target.value)} />
                </label>
                <label>
                  {t('tags.form.scale')}
                  <input
                    name="scale"
                    list="tv-tags-form-scales"
                    value={scaleText}
                    onChange={(e) => setScaleText(e.target.value)}
                    onKeyDown={(e) => {
                      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
                      e.preventDefault();
                      setScaleText(stepScale(scaleText, e.key === 'ArrowUp' ? 'up' : 'down'));
                    }}
                  />
                  <datalist id="tv-tags-form-scales">
                    {kScaleSuggestions.map((s) => (
                      <option key={s.value} value={s.value} label={t(s.labelKey)} />
                    ))}
                  </datalist>
                </label>
              </>
            )}
            {kind === 'SV' && (
              <label>
                {t('tags.form.initial')}
                <input name="value" value={fields.value} placeholder={t('tags.form.initialText')} onChange={(e) => set('value', e.target.value)} />
              </label>
            )}
            {live && (kind === 'BO' || kind === 'VD') && (
              <div className="tv-tags-live-form">
                <div>{t('tags.form.liveDigital')}</div>
                <button type="button" onClick={() => onLiveWrite(row, 1)}>{t('tags.form.liveOn')}</button>
                <button type="button" onClick={() => onLiveWrite(row, 0)}>{t('tags.form.liveOff')}</button>
                <div className="tv-tags-note">{t('tags.form.liveDigitalNote')}</div>
              </div>
            )}
            {live && (kind === 'AO' || kind === 'VA' || kind === 'AD') && (
              <div className="tv-tags-live-form">
                <div>{t('tags.form.liveAnalog')}</div>
                <input
                  type="number"
                  value={liveValue}
                  placeholder={t('tags.form.liveAnalogHint')}
                  onChange={(e) => setLiveValue(e.target.value)}
                  onKeyDown={(e) => e.key === 'Enter' && sendLive()}
                />
                <button type="button" onClick={sendLive}>{t('tags.form.liveApply')}</button>
                <div className="tv-tags-note">{t('tags.form.liveAnalogNote')}</div>
              </div>
            )}
          </div>
        )}
        {tab === 'advanced' && (
          <div className="tv-tags-tab">
            {(kind === 'BO' || kind === 'AO') && (
              <label>
                {t('tags.form.priority')}
                <select name="priority" value={fields.priority} onChange={(e) => set('priority', e.target.value)}>
                  {kPriorities.map((p) => (
                    <option key={p} value={p}>
                      {p === '16' || p === '8' || p === '1' ? t(`tags.form.priority${p}`) : p}
                    </option>
                  ))}
                </select>
              </label>
            )}
            {kAnalogReal.has(kind) && isAiEnabled && (
              <label>
                {t('tags.form.anomaly')}
                <span>
                  <input name="aiAnomaly" type="checkbox" checked={fields.aiAnomaly} onChange={(e) => set('aiAnomaly', e.target.checked)} />
                  {t('tags.form.anomalyBox')}
                </span>
              </label>
            )}
            {isBemsEnabled && (
              <label>
                {t('tags.form.bems')}
                <select
                  name="bemsCategory"
                  value={fields.bemsCategory === '' ? 'none' : fields.bemsCategory}
                  onChange={(e) => set('bemsCategory', e.target.value === 'none' ? '' : e.target.value)}
                >
                  {kBems.map((b) => (
                    <option key={b} value={b}>
                      {t(`tags.form.bems.${b}`)}
                    </option>
                  ))}
                </select>
                <span className="tv-tags-note">{t('tags.form.bemsNote')}</span>
              </label>
            )}
            <label>
              {t('tags.form.commPort')}
              <input name="commPort" value={fields.commPort} placeholder={t('tags.form.commPortHint')} onChange={(e) => set('commPort', e.target.value)} />
              <span className="tv-tags-note">{t('tags.form.commPortNote')}</span>
            </label>
          </div>
        )}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" onClick={onCancel}>
          {t('tags.footer.close')}
        </button>
        <button type="button" className="primary" onClick={save}>
          {t('tags.form.save')}
        </button>
      </div>
    </Modal>
  );
}
