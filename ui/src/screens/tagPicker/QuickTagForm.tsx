// The form of a quick virtual tag: kind, name and initial value; the parent saves it.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { initialValuePlaceholder, quickKinds, type QuickKind } from './rules/quickTag';

export interface QuickTagFormProps {
  filterTypes?: readonly string[];
  busy: boolean;
  onSave: (kind: QuickKind, name: string, initial: string) => void;
}

export function QuickTagForm({ filterTypes, busy, onSave }: QuickTagFormProps) {
  const { t } = useI18n();
  const kinds = quickKinds(filterTypes);
  const [kind, setKind] = useState<QuickKind | ''>(kinds.length === 1 ? kinds[0]! : '');
  const [name, setName] = useState('');
  const [initial, setInitial] = useState('');
  return (
    <div className="tv-picker-quick" data-testid="picker-quick">
      <div className="tv-picker-quick-title">{t('picker.quick.title')}</div>
      <label>
        {t('picker.quick.kind')}
        <select name="quickKind" value={kind} onChange={(e) => setKind(e.target.value as QuickKind | '')}>
          <option value="">{t('picker.quick.kindNone')}</option>
          {kinds.map((k) => (
            <option key={k} value={k}>
              {t(`picker.quick.kind${k}`)}
            </option>
          ))}
        </select>
      </label>
      <label>
        {t('picker.quick.name')}
        <input name="quickName" value={name} placeholder={t('picker.quick.namePlaceholder')} onChange={(e) => setName(e.target.value)} />
      </label>
      <label>
        {t('picker.quick.initial')}
        <input name="quickInitial" value={initial} placeholder={initialValuePlaceholder(kind)} onChange={(e) => setInitial(e.target.value)} />
      </label>
      <button type="button" className="tv-btn tv-btn-primary" disabled={busy || name === '' || kind === ''} onClick={() => kind && onSave(kind, name, initial)}>
        {t('picker.quick.save')}
      </button>
    </div>
  );
}
