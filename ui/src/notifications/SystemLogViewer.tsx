import { RefreshCw, Trash2, X } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';

import { invoke } from '../platform/invoke';
import { Modal } from '../kit/Modal';

export interface SystemLogEntry {
  time?: string;
  error?: string;
  stack?: string;
  componentStack?: string;
  resolved?: boolean;
}

export const kClearLogsQuestion = '모든 시스템 로그를 삭제하시겠습니까? (이 작업은 되돌릴 수 없습니다)';

export function stackText(entry: SystemLogEntry): string {
  let text = entry.stack || 'No Stack Trace';
  if (entry.componentStack) text += '\n\nComponent Stack:\n' + entry.componentStack;
  return text;
}

// Menu id help_system_log, Ctrl+Shift+L. The entries come newest first from the shell.
export function SystemLogViewer({ open, onClose }: { open: boolean; onClose: () => void }) {
  const [entries, setEntries] = useState<SystemLogEntry[] | null>(null);

  const load = useCallback(() => {
    setEntries(null);
    invoke<SystemLogEntry[]>('get-system-logs').then(
      (list) => setEntries(Array.isArray(list) ? list : []),
      () => setEntries([]),
    );
  }, []);

  useEffect(() => {
    if (open) load();
  }, [open, load]);

  if (!open) return null;
  const clear = () => {
    if (!window.confirm(kClearLogsQuestion)) return;
    invoke('clear-system-logs').catch(() => undefined);
    setEntries([]);
  };
  const resolve = (index: number) => {
    setEntries((list) => (list ?? []).map((e, i) => (i === index ? { ...e, resolved: true } : e)));
    invoke('resolve-system-log', index).catch(() => undefined);
  };
  return (
    <Modal width={720} onEscape={onClose} testId="system-log">
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">시스템 로그 (System Log)</span>
        <button type="button" className="tv-icon-btn" title="새로고침" onClick={load}>
          <RefreshCw size={16} />
        </button>
        <button type="button" className="tv-icon-btn" title="로그 초기화" onClick={clear}>
          <Trash2 size={16} />
        </button>
        <button type="button" className="tv-dialog-close" aria-label="close" onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-log-list">
        {entries === null ? (
          <div className="tv-empty">로딩 중...</div>
        ) : entries.length === 0 ? (
          <div className="tv-empty">기록된 시스템 로그가 없습니다. 정상 작동 중입니다!</div>
        ) : (
          entries.map((entry, index) => (
            <div key={index} className="tv-log-entry">
              <div className="tv-log-head">
                <span className="tv-log-error">{entry.error || 'Unknown Error'}</span>
                {entry.resolved && <span className="tv-badge">해결완료</span>}
                <span className="tv-log-time">{entry.time}</span>
                {!entry.resolved && (
                  <button type="button" className="tv-btn" onClick={() => resolve(index)}>
                    해결 처리
                  </button>
                )}
              </div>
              <pre className="tv-log-stack">{stackText(entry)}</pre>
            </div>
          ))
        )}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          닫기
        </button>
      </div>
    </Modal>
  );
}
