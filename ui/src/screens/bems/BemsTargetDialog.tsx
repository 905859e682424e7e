// The month's targets; a failed save leaves the dialog open with what was typed.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';

export interface BemsTargetDialogProps {
  power: string;
  cost: string;
  onPower: (value: string) => void;
  onCost: (value: string) => void;
  onSave: () => Promise<boolean>;
  onClose: () => void;
}

export function BemsTargetDialog({ power, cost, onPower, onCost, onSave, onClose }: BemsTargetDialogProps) {
  const { t } = useI18n();
  const [busy, setBusy] = useState(false);
  const save = () => {
    if (busy) return;
    setBusy(true);
    void onSave().then((done) => {
      setBusy(false);
      if (done) onClose();
    });
  };
  return (
    <Modal width={380} onEscape={onClose} testId="bems-target-dialog">
      <h3 className="tv-bems-dialog-title">{t('bems.dialog.title')}</h3>
      <label className="tv-bems-field">
        {t('bems.dialog.power')}
        <input type="number" value={power} onChange={(e) => onPower(e.target.value)} data-testid="bems-target-power" />
      </label>
      <label className="tv-bems-field">
        {t('bems.dialog.cost')}
        <input type="number" value={cost} onChange={(e) => onCost(e.target.value)} data-testid="bems-target-cost" />
      </label>
      <div className="tv-bems-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          {t('bems.dialog.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" onClick={save} disabled={busy} data-testid="bems-target-save">
          {t('bems.dialog.save')}
        </button>
      </div>
    </Modal>
  );
}
