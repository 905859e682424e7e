// The alarm history dialog "경보이력" of the main window: the window's event log.
import { X } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { AlarmEventTable } from './AlarmEventTable';
import type { AlarmEvent } from './rules/activeAlarms';
import './alarms.css';

export interface AlarmHistoryDialogProps {
  isOpen: boolean;
  onClose: () => void;
  alarmHistory: readonly AlarmEvent[];
  onAck: (id: string) => void;
  onAckAll: () => void;
  onNavigateToTag: (tag: string) => void;
}

export function AlarmHistoryDialog(props: AlarmHistoryDialogProps) {
  return props.isOpen ? <HistoryDialog {...props} /> : null;
}

function HistoryDialog(p: AlarmHistoryDialogProps) {
  const { t } = useI18n();
  const { transform, handlers } = useDragOffset();
  return (
    <Modal width={1200} testId="alarm-history" onEscape={p.onClose} panelStyle={{ height: 800, maxWidth: '96vw', maxHeight: '92vh', display: 'flex', flexDirection: 'column', transform }}>
      <div className="tv-dialog-header" {...handlers}>
        <span className="tv-dialog-title">{t('alarms.history.title')}</span>
        <button type="button" className="tv-dialog-close" onClick={p.onClose} aria-label={t('alarms.editor.close')}>
          <X size={16} />
        </button>
      </div>
      <AlarmEventTable
        rows={p.alarmHistory}
        emptyKey="alarms.history.empty"
        onAck={p.onAck}
        onRowDoubleClick={(row) => p.onNavigateToTag(row.tagName)}
        footer={(shown, all) => (
          <div className="tv-alarm-footer">
            <span className="tv-alarm-footer-count" data-testid="alarm-history-footer">
              {fill(t('alarms.history.footer'), { shown, all })}
            </span>
            <button type="button" className="tv-btn" data-testid="alarm-ack-all" onClick={p.onAckAll}>
              {t('alarms.history.ackAll')}
            </button>
            <button type="button" className="tv-btn tv-btn-primary" onClick={p.onClose}>
              {t('alarms.editor.close')}
            </button>
          </div>
        )}
      />
    </Modal>
  );
}
