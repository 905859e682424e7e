// The help dialog listing the grid's mouse gestures and keys.
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';

const kLines = ['schedule.helpLeft', 'schedule.helpRight', 'schedule.helpShift', 'schedule.helpRect', 'schedule.helpUndo'];

export function HelpDialog({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  return (
    <Modal width={460} onEscape={onClose} onBackdrop={onClose} testId="schedule-help">
      <div className="tv-sched-dialog">
        <div className="tv-sched-dialog-title">{t('schedule.helpTitle')}</div>
        <ul>
          {kLines.map((key) => (
            <li key={key}>{t(key)}</li>
          ))}
        </ul>
        <div className="tv-sched-dialog-buttons">
          <button type="button" className="tv-btn tv-btn-primary" onClick={onClose}>
            {t('schedule.ok')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
