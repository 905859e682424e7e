// The communication status table: one row per channel of the enabled protocol under the
// project's root. No engine reports per-channel counts yet, so the counters read 0 until one does.
import { ChevronDown, ChevronRight, Network, Server, X } from 'lucide-react';
import { useLayoutEffect, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import type { CommRecord } from '../../settings/comm/commState';
import { kZeroCounters, networkRows, protocolFooter, successPercent, type NetCounters } from './networkRows';
import './help.css';

export const kCounterRefreshMs = 2000;

export interface NetworkStatusDialogProps {
  isOpen: boolean;
  onClose: () => void;
  enabledCommType: string | null;
  tcpConfig: readonly CommRecord[];
  rtuConfig: readonly CommRecord[];
  bacnetIpConfig: readonly CommRecord[];
  projectName?: string;
  // Per-row counters as an engine reports them; none yet.
  readCounters?: () => Readonly<Record<string, NetCounters>>;
}

const kNoReport = () => ({});

export function NetworkStatusDialog(p: NetworkStatusDialogProps) {
  const { t } = useI18n();
  const { transform, handlers } = useDragOffset();
  const [expanded, setExpanded] = useState(true);
  const [counters, setCounters] = useState<Readonly<Record<string, NetCounters>>>({});
  const read = p.readCounters ?? kNoReport;
  useLayoutEffect(() => {
    if (!p.isOpen) return;
    setCounters(read());
    const timer = setInterval(() => setCounters(read()), kCounterRefreshMs);
    return () => clearInterval(timer);
  }, [p.isOpen, read]);
  if (!p.isOpen) return null;
  const rows = networkRows(p);
  const active = protocolFooter(p.enabledCommType);
  return (
    <Modal width={980} testId="network-status" onEscape={p.onClose} panelStyle={{ transform }}>
      <div className="tv-dialog-header" {...handlers}>
        <span className="tv-dialog-title">{t('net.title')}</span>
        <span className="tv-header-spacer" />
        <button type="button" className="tv-btn" onClick={() => setCounters({})}>
          {t('net.reset')}
        </button>
        <button type="button" className="tv-icon-btn" aria-label="close" onClick={p.onClose}>
          <X size={16} />
        </button>
      </div>
      <table className="tv-net-table" data-testid="network-table">
        <thead>
          <tr>
            {['net.colNode', 'net.colDevice', 'net.colStation', 'net.colNumber', 'net.colDescription', 'net.colStatus', 'net.colReads', 'net.colReadErrors', 'net.colSuccess', 'net.colWrites'].map((k) => (
              <th key={k}>{t(k)}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          <tr onClick={() => setExpanded(!expanded)} style={{ cursor: 'pointer' }} data-testid="network-root">
            <td>
              {expanded ? <ChevronDown size={12} /> : <ChevronRight size={12} />} <Server size={12} /> {p.projectName || 'Tavrix'}
            </td>
            <td colSpan={4} />
            <td>{t(active ? 'net.normal' : 'net.standby')}</td>
            <td colSpan={4} />
          </tr>
          {expanded &&
            rows.map((row) => {
              const c = counters[row.id] ?? kZeroCounters;
              return (
                <tr key={row.id} className={`tv-net-row${row.enabled ? '' : ' disabled'}`} data-testid="network-row">
                  <td style={{ paddingLeft: 24 }}>
                    <Network size={12} /> {row.kind === 'none' ? t('net.commDisabled') : row.name}
                  </td>
                  <td>{row.device}</td>
                  <td>{row.station}</td>
                  <td>{row.number}</td>
                  <td>{row.description}</td>
                  <td>{t(row.enabled ? 'net.normal' : 'net.disabled')}</td>
                  <td>{c.reads}</td>
                  <td>{c.readErrors}</td>
                  <td>{successPercent(c, row.enabled)}</td>
                  <td>{c.writes}</td>
                </tr>
              );
            })}
        </tbody>
      </table>
      <div className="tv-db-note">{t('net.noCounters')}</div>
      <div className="tv-net-footer">
        <span data-testid="network-protocol">{active ? `${t('net.activeProtocol')}${active}` : t('net.noProtocol')}</span>
        <span>{t('net.autoRefresh')}</span>
      </div>
    </Modal>
  );
}
