// The log window: the login/logout history and the control commands of the audit log. Each
// list loads on its own; a failed load keeps what was shown.
import { Activity, LogIn, LogOut, RefreshCw, ToggleLeft, X } from 'lucide-react';
import { useCallback, useLayoutEffect, useState } from 'react';

import { getAccessLogs, getControlLogs, type AccessEntry, type ControlEntry } from '../../api/logs';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import {
  accessActionText,
  accessCounts,
  accessModeText,
  clientText,
  controlCounts,
  controlValueText,
  feedbackText,
  filterAccess,
  filterControl,
  isDigitalType,
  type AccessFilter,
  type ControlFilter,
} from './logRows';
import { LogTable } from './LogTable';
import './logs.css';

type Tab = 'access' | 'control';

function useLogList<T>(read: () => Promise<T[]>, open: boolean) {
  const [rows, setRows] = useState<T[]>([]);
  const [loading, setLoading] = useState(false);
  const load = useCallback(() => {
    setLoading(true);
    read()
      .then(setRows)
      .catch(() => undefined)
      .finally(() => setLoading(false));
  }, [read]);
  useLayoutEffect(() => {
    if (open) load();
  }, [open, load]);
  return { rows, loading, load };
}

export function AuditLogDialog({ isOpen, onClose }: { isOpen: boolean; onClose: () => void }) {
  const { t } = useI18n();
  const { transform, handlers } = useDragOffset();
  const [tab, setTab] = useState<Tab>('access');
  const access = useLogList<AccessEntry>(getAccessLogs, isOpen);
  const control = useLogList<ControlEntry>(getControlLogs, isOpen);
  const [accessFilter, setAccessFilter] = useState<AccessFilter>('all');
  const [controlFilter, setControlFilter] = useState<ControlFilter>('all');
  const [accessSearch, setAccessSearch] = useState('');
  const [controlSearch, setControlSearch] = useState('');
  if (!isOpen) return null;

  const aCounts = accessCounts(access.rows);
  const cCounts = controlCounts(control.rows);
  const shownAccess = filterAccess(access.rows, accessFilter, accessSearch);
  const shownControl = filterControl(control.rows, controlFilter, controlSearch);

  const tabButton = (id: Tab, label: string, count: number) => (
    <button type="button" role="tab" aria-selected={tab === id} className={`tv-tab${tab === id ? ' active' : ''}`} onClick={() => setTab(id)}>
      {label} ({count})
    </button>
  );

  return (
    <Modal width={920} testId="audit-log" onEscape={onClose} panelStyle={{ transform }}>
      <div className="tv-dialog-header" {...handlers}>
        <span className="tv-dialog-title">{t('logs.title')}</span>
        <button type="button" className="tv-icon-btn" aria-label="close" onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-tabs" role="tablist">
        {tabButton('access', t('logs.accessTab'), aCounts.all)}
        {tabButton('control', t('logs.controlTab'), cCounts.all)}
      </div>
      {tab === 'access' ? (
        <>
          <div className="tv-logs-toolbar">
            <div className="tv-logs-counters" data-testid="access-counters">
              <span>
                {t('logs.all')} {aCounts.all}
              </span>
              <span>
                {t('logs.login')} {aCounts.login}
              </span>
              <span>
                {t('logs.logout')} {aCounts.logout}
              </span>
            </div>
            <select aria-label="access-filter" value={accessFilter} onChange={(e) => setAccessFilter(e.target.value as AccessFilter)}>
              <option value="all">{t('logs.all')}</option>
              <option value="LOGIN">{t('logs.login')}</option>
              <option value="LOGOUT">{t('logs.logout')}</option>
            </select>
            <input placeholder={t('logs.accessSearch')} value={accessSearch} onChange={(e) => setAccessSearch(e.target.value)} />
            <button type="button" className="tv-btn" onClick={access.load}>
              <RefreshCw size={13} /> {t('logs.refresh')}
            </button>
          </div>
          <LogTable
            testId="access-log"
            loading={access.loading}
            loadingText={t('logs.loading')}
            emptyText={t('logs.accessEmpty')}
            columns={[t('logs.colTime'), t('logs.colAction'), t('logs.colUser'), t('logs.colMode'), t('logs.colClient')]}
            rows={shownAccess.map((e) => ({
              key: e.id,
              cells: [
                e.timestamp,
                <span key="a">
                  {e.action === 'LOGIN' ? <LogIn size={12} /> : <LogOut size={12} />} {accessActionText(e.action, t)}
                </span>,
                e.user_id,
                accessModeText(e, t),
                clientText(e.isDesktop),
              ],
            }))}
          />
        </>
      ) : (
        <>
          <div className="tv-logs-toolbar">
            <div className="tv-logs-counters" data-testid="control-counters">
              <span>
                {t('logs.all')} {cCounts.all}
              </span>
              <span>
                {t('logs.digital')} {cCounts.digital}
              </span>
              <span>
                {t('logs.analog')} {cCounts.analog}
              </span>
            </div>
            <select aria-label="control-filter" value={controlFilter} onChange={(e) => setControlFilter(e.target.value as ControlFilter)}>
              <option value="all">{t('logs.allTags')}</option>
              <option value="BO">{t('logs.filterBO')}</option>
              <option value="AO">{t('logs.filterAO')}</option>
              <option value="VD">{t('logs.filterVD')}</option>
              <option value="VA">{t('logs.filterVA')}</option>
            </select>
            <input placeholder={t('logs.controlSearch')} value={controlSearch} onChange={(e) => setControlSearch(e.target.value)} />
            <button type="button" className="tv-btn" onClick={control.load}>
              <RefreshCw size={13} /> {t('logs.refresh')}
            </button>
          </div>
          <LogTable
            testId="control-log"
            loading={control.loading}
            loadingText={t('logs.loading')}
            emptyText={t('logs.controlEmpty')}
            columns={[t('logs.colTime'), t('logs.colUser'), t('logs.colTagType'), t('logs.colTagId'), t('logs.colPrev'), '→', t('logs.colNew'), t('logs.colSource')]}
            rows={shownControl.map((e) => ({
              key: e.id,
              cells: [
                e.timestamp,
                e.user_id,
                <span key="k">
                  {isDigitalType(e.tag_type) ? <ToggleLeft size={12} /> : <Activity size={12} />} {e.tag_type}
                </span>,
                e.tag_id,
                controlValueText(e.prev_value, e.tag_type),
                '→',
                controlValueText(e.new_value, e.tag_type),
                feedbackText(e.feedback),
              ],
            }))}
          />
        </>
      )}
      <div className="tv-logs-footer" data-testid="logs-footer">
        {fill(t('logs.footer'), { count: tab === 'access' ? shownAccess.length : shownControl.length })}
      </div>
    </Modal>
  );
}
