// The read-only database viewer: live tags, the last hour's stored history of the first listed
// tags, the alarm history (desktop window), and the compaction of the database file.
import { Database, X } from 'lucide-react';
import { useLayoutEffect, useMemo, useState } from 'react';

import { getAlarmHistoryLogs, getTagHistory, type AlarmHistoryEntry } from '../../api/history';
import { vacuumDatabase } from '../../api/projects';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { useToast } from '../../notifications/ToastProvider';
import { isDesktop } from '../../platform/desktop';
import type { NestedTags } from '../../polling/tagValues';
import { historyRows, historyTagIds, historyWindow, tagRows, type HistoryRowView } from './dbViewerRows';
import { LogTable } from './LogTable';
import './logs.css';

type Tab = 'tags' | 'history' | 'alarms';
const kAlarmPage = 200;

export interface DatabaseViewerDialogProps {
  isOpen: boolean;
  onClose: () => void;
  tags: NestedTags | undefined;
  now?: () => number;
}

export function DatabaseViewerDialog({ isOpen, onClose, tags, now = Date.now }: DatabaseViewerDialogProps) {
  const { t } = useI18n();
  const toast = useToast();
  const { transform, handlers } = useDragOffset();
  const [tab, setTab] = useState<Tab>('tags');
  const [vacuuming, setVacuuming] = useState(false);
  const [history, setHistory] = useState<HistoryRowView[] | null>(null);
  const [alarms, setAlarms] = useState<AlarmHistoryEntry[] | null>(null);
  const rows = useMemo(() => tagRows(tags), [tags]);
  const ids = useMemo(() => historyTagIds(rows).join(','), [rows]);

  useLayoutEffect(() => {
    if (!isOpen || tab !== 'history') return;
    let live = true;
    setHistory(null);
    const list = ids === '' ? [] : ids.split(',');
    const { start, end } = historyWindow(now());
    (list.length === 0 ? Promise.resolve([]) : getTagHistory(list, start, end))
      .then((points) => live && setHistory(historyRows(points)))
      .catch(() => live && setHistory([]));
    return () => {
      live = false;
    };
  }, [isOpen, tab, ids, now]);

  useLayoutEffect(() => {
    if (!isOpen || tab !== 'alarms' || !isDesktop) return;
    let live = true;
    setAlarms(null);
    getAlarmHistoryLogs(kAlarmPage, 0)
      .then((list) => live && setAlarms(Array.isArray(list) ? list : []))
      .catch(() => live && setAlarms([]));
    return () => {
      live = false;
    };
  }, [isOpen, tab]);

  if (!isOpen) return null;

  const vacuum = async () => {
    setVacuuming(true);
    try {
      const reply = await vacuumDatabase();
      if (reply?.status === 'success') toast.success(reply.message || t('db.vacuumDone'));
      else toast.error(reply?.message || t('db.vacuumFailed'));
    } catch (error) {
      toast.error(t('db.vacuumRequestFailed') + (error instanceof Error ? error.message : String(error)));
    } finally {
      setVacuuming(false);
    }
  };

  const tabs: Array<[Tab, string]> = [
    ['tags', t('db.tags')],
    ['history', t('db.history')],
    ['alarms', t('db.alarms')],
  ];

  return (
    <Modal width={900} testId="database-viewer" onEscape={onClose} panelStyle={{ transform }}>
      <div className="tv-dialog-header" {...handlers}>
        <span className="tv-dialog-title">
          <Database size={16} /> {t('db.title')}
          <span className="tv-dialog-subtitle"> {t('db.subtitle')}</span>
        </span>
        <span className="tv-header-spacer" />
        <button type="button" className="tv-btn" disabled={vacuuming} onClick={() => void vacuum()} data-testid="vacuum-button">
          {t(vacuuming ? 'db.vacuuming' : 'db.vacuum')}
        </button>
        <button type="button" className="tv-icon-btn" aria-label="close" onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-tabs" role="tablist">
        {tabs.map(([id, label]) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} className={`tv-tab${tab === id ? ' active' : ''}`} onClick={() => setTab(id)}>
            {label}
          </button>
        ))}
      </div>
      {tab === 'tags' && (
        <LogTable
          testId="db-tags"
          loading={false}
          loadingText=""
          emptyText={t('db.noTags')}
          columns={['Group', 'Tag ID', 'Tag Name', 'Value']}
          rows={rows.map((r, i) => ({ key: `${r.group}/${r.id}/${i}`, cells: [r.group, r.id, r.name, r.value] }))}
        />
      )}
      {tab === 'history' && (
        <>
          <div className="tv-db-note">{t('db.historyScope')}</div>
          <LogTable
            testId="db-history"
            loading={history === null}
            loadingText={t('logs.loading')}
            emptyText={t('db.noHistory')}
            columns={['ID', 'Timestamp', 'Tag', 'Value']}
            rows={(history ?? []).map((r, i) => ({ key: i, cells: [i + 1, r.time, r.tag, r.value] }))}
          />
        </>
      )}
      {tab === 'alarms' && (
        <LogTable
          testId="db-alarms"
          loading={isDesktop && alarms === null}
          loadingText={t('logs.loading')}
          emptyText={t(isDesktop ? 'db.noAlarms' : 'db.alarmsDesktopOnly')}
          columns={['Time', 'Level', 'Tag', 'Message', 'Ack']}
          rows={(alarms ?? []).map((a) => ({ key: a.id, cells: [a.start_time, a.priority, a.tag_id, a.message, a.ack ? 'Y' : 'N'] }))}
        />
      )}
      <div className="tv-logs-footer">{t('db.footer')}</div>
    </Modal>
  );
}
