// "공조기 설비 및 태그 맵핑 설정": the units and their tag mapping, edited on a copy.
import { Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';

import { tagsApi } from '../../api/tags';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDialogs } from '../../notifications/AlertProvider';
import { liveValues } from '../../polling/liveValues';
import { addUnit, kTagFields, removeUnit, ruleTagIds, tagIdsOfAnswer, type AhuConfig, type TagField } from './ahuConfig';
import { TagSelect } from './TagSelect';

export interface AhuConfigDialogProps {
  config: AhuConfig;
  selected: string;
  onSave: (config: AhuConfig) => void;
  onClose: () => void;
}

function knownTagIds(): string[] {
  return Object.keys(liveValues.values ?? {}).sort();
}

export function AhuConfigDialog({ config, selected, onSave, onClose }: AhuConfigDialogProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const [draft, setDraft] = useState<AhuConfig>(() => structuredClone(config));
  const [chosen, setChosen] = useState<string>(Object.hasOwn(config, selected) ? selected : (Object.keys(config)[0] ?? ''));
  const [newId, setNewId] = useState('');
  const [newName, setNewName] = useState('');
  const [error, setError] = useState('');
  const [tagIds, setTagIds] = useState<string[]>([]);

  useEffect(() => {
    let alive = true;
    tagsApi()
      .list()
      .then(
        (answer) => alive && setTagIds(tagIdsOfAnswer(answer)),
        () => alive && setTagIds(knownTagIds()),
      );
    return () => {
      alive = false;
    };
  }, []);

  const unit = draft[chosen];
  const setField = (field: TagField | 'name', value: string) => setDraft((d) => ({ ...d, [chosen]: { ...d[chosen]!, [field]: value } }));

  const add = () => {
    const result = addUnit(draft, newId, newName);
    if ('error' in result) {
      setError(t(result.error === 'exists' ? 'psy.cfg.idExists' : 'psy.cfg.idRequired'));
      return;
    }
    setDraft(result.config);
    setChosen(result.id);
    setNewId('');
    setNewName('');
    setError('');
  };

  const remove = (id: string) =>
    showConfirm({
      message: fill(t('psy.cfg.deleteQuestion'), { id }),
      type: 'danger',
      onConfirm: () =>
        setDraft((d) => {
          const next = removeUnit(d, id);
          if (id === chosen) setChosen(Object.keys(next)[0] ?? '');
          return next;
        }),
    });

  const save = () => {
    if (Object.keys(draft).length === 0) {
      setError(t('psy.cfg.needOne'));
      return;
    }
    onSave(draft);
  };

  return (
    <Modal width={860} onEscape={onClose} testId="psy-config-dialog">
      <h3 className="tv-psy-dialog-title">{t('psy.cfg.title')}</h3>
      <div className="tv-psy-dialog-body">
        <div className="tv-psy-dialog-list">
          <h4>{t('psy.cfg.units')}</h4>
          <ul>
            {Object.entries(draft).map(([id, u]) => (
              <li key={id} className={id === chosen ? 'chosen' : ''} data-testid={`psy-cfg-unit-${id}`}>
                <button type="button" className="tv-psy-link" onClick={() => setChosen(id)}>
                  {u.name} <small>{id}</small>
                </button>
                <button type="button" className="tv-psy-icon" title={t('psy.cfg.delete')} onClick={() => remove(id)} data-testid={`psy-cfg-delete-${id}`}>
                  <Trash2 size={14} />
                </button>
              </li>
            ))}
          </ul>
          <h4>{t('psy.cfg.addTitle')}</h4>
          <input placeholder={t('psy.cfg.newId')} value={newId} onChange={(e) => setNewId(e.target.value.toUpperCase())} data-testid="psy-cfg-new-id" />
          <input placeholder={t('psy.cfg.newName')} value={newName} onChange={(e) => setNewName(e.target.value)} data-testid="psy-cfg-new-name" />
          <button type="button" className="tv-btn" onClick={add} data-testid="psy-cfg-add">
            {t('psy.cfg.add')}
          </button>
          {error && (
            <div className="tv-psy-error" data-testid="psy-cfg-error">
              {error}
            </div>
          )}
        </div>
        {unit && (
          <div className="tv-psy-dialog-unit">
            <label className="tv-psy-tag-select">
              <span>{t('psy.cfg.displayName')}</span>
              <input value={unit.name} onChange={(e) => setField('name', e.target.value)} data-testid="psy-cfg-name" />
            </label>
            <div className="tv-psy-tag-grid">
              {kTagFields.map((field) => (
                <TagSelect
                  key={`${chosen}-${field}`}
                  label={t(`psy.cfg.tag.${field}`)}
                  value={unit[field] ?? ''}
                  tagIds={tagIds}
                  onChange={(value) => setField(field, value)}
                  testId={`psy-cfg-tag-${field}`}
                />
              ))}
            </div>
            <button type="button" className="tv-btn" onClick={() => setDraft((d) => ({ ...d, [chosen]: { ...d[chosen]!, ...ruleTagIds(chosen, true) } }))}>
              {t('psy.cfg.autofill')}
            </button>
          </div>
        )}
      </div>
      <div className="tv-psy-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          {t('psy.cfg.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" onClick={save} data-testid="psy-cfg-save">
          {t('psy.cfg.save')}
        </button>
      </div>
    </Modal>
  );
}
