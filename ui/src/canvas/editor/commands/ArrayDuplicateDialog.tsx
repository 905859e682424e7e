// "복제 (상세)": direction, count and spacing of an array of copies of the selection.
import { useState } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { fill } from '../../../i18n/translate';
import { Modal } from '../../../kit/Modal';
import { arraySettings, kArrayCount, kArrayDefaults, kArraySpacing, type ArrayDirection, type ArraySettings } from './copyRules';
import './editCommands.css';

export interface ArrayDuplicateDialogProps {
  selectedCount: number;
  onApply: (settings: ArraySettings) => void;
  onClose: () => void;
}

export function ArrayDuplicateDialog({ selectedCount, onApply, onClose }: ArrayDuplicateDialogProps) {
  const { t } = useI18n();
  const [direction, setDirection] = useState<ArrayDirection>(kArrayDefaults.direction);
  const [count, setCount] = useState(String(kArrayDefaults.count));
  const [spacing, setSpacing] = useState(String(kArrayDefaults.spacing));
  const settings = arraySettings(direction, Number(count), Number(spacing));
  const apply = () => {
    onClose();
    onApply(settings);
  };
  return (
    <Modal width={380} testId="array-duplicate-dialog" onEscape={onClose} onEnter={apply} onBackdrop={onClose}>
      <h3 className="tv-edit-dialog-title">{t('editCmd.arrayDuplicate')}</h3>
      <div className="tv-edit-dialog-row">
        <label htmlFor="array-direction">{t('editCmd.array.direction')}</label>
        <select id="array-direction" data-testid="array-direction" value={direction} onChange={(e) => setDirection(e.target.value as ArrayDirection)}>
          <option value="horizontal">{t('editCmd.array.horizontal')}</option>
          <option value="vertical">{t('editCmd.array.vertical')}</option>
        </select>
      </div>
      <div className="tv-edit-dialog-row">
        <label htmlFor="array-count">{t('editCmd.array.count')}</label>
        <input id="array-count" data-testid="array-count" type="number" min={kArrayCount.min} max={kArrayCount.max} value={count} onChange={(e) => setCount(e.target.value)} />
      </div>
      <div className="tv-edit-dialog-row">
        <label htmlFor="array-spacing">{t('editCmd.array.spacing')}</label>
        <input id="array-spacing" data-testid="array-spacing" type="number" min={kArraySpacing.min} max={kArraySpacing.max} value={spacing} onChange={(e) => setSpacing(e.target.value)} />
      </div>
      <p className="tv-edit-dialog-summary" data-testid="array-summary">
        {fill(t('editCmd.array.summary'), {
          count: selectedCount,
          direction: t(settings.direction === 'horizontal' ? 'editCmd.array.horizontal' : 'editCmd.array.vertical'),
          copies: settings.count,
          spacing: settings.spacing,
        })}
      </p>
      <div className="tv-edit-dialog-buttons">
        <button type="button" onClick={onClose}>
          {t('editCmd.cancel')}
        </button>
        <button type="button" className="primary" data-testid="array-apply" onClick={apply}>
          {t('editCmd.array.apply')}
        </button>
      </div>
    </Modal>
  );
}
