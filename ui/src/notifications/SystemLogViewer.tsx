import { RefreshCw, Trash2, X } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';

import { useI18n } from '../i18n/I18nProvider';
import { fill } from '../i18n/translate';
import { isDesktop as platformIsDesktop } from '../platform/desktop';
import { invoke as platformInvoke } from '../platform/invoke';
import { Modal } from '../kit/Modal';

export interface SystemLogEntry {
  time?: string;
  error?: string;
  stack?: string;
  componentStack?: string;
  resolved?: boolean;
}

export function stackText(entry: SystemLogEntry, noStack = 'No Stack Trace'): string {
  let text = entry.stack || noStack;
  if (entry.componentStack) text += '\n\nComponent Stack:\n' + entry.componentStack;
  return text;
}

// What the list shows: the entries, or why there are none to show.
type Shown = { kind: 'loading' } | { kind: 'entries'; entries: SystemLogEntry[] } | { kind: 'failed'; text: string };

export interface SystemLogViewerProps {
  open: boolean;
  onClose: () => void;
  isDesktop?: boolean;
  invoke?: <T>(command: string, ...args: unknown[]) => Promise<T>;
}

// Menu id help_system_log, Ctrl+Shift+L. The entries come newest first from the shell, which only
// the desktop window has.
export function SystemLogViewer({ open, onClose, isDesktop = platformIsDesktop, invoke = platformInvoke }: SystemLogViewerProps) {
  const { t } = useI18n();
  const [shown, setShown] = useState<Shown>({ kind: 'loading' });
  // A change the shell refused, shown above the list.
  const [problem, setProblem] = useState<string | null>(null);

  const load = useCallback(() => {
    setProblem(null);
    if (!isDesktop) {
      setShown({ kind: 'failed', text: t('road.desktopOnly') });
      return;
    }
    setShown({ kind: 'loading' });
    invoke<SystemLogEntry[]>('get-system-logs').then(
      (list) => setShown({ kind: 'entries', entries: Array.isArray(list) ? list : [] }),
      (error: unknown) => setShown({ kind: 'failed', text: fill(t('systemLog.readFailed'), { error: String(error) }) }),
    );
  }, [isDesktop, invoke, t]);

  useEffect(() => {
    if (open) load();
  }, [open, load]);

  if (!open) return null;
  const refused = (error: unknown) => setProblem(fill(t('systemLog.changeFailed'), { error: String(error) }));
  const clear = () => {
    if (!window.confirm(t('systemLog.clearQuestion'))) return;
    invoke('clear-system-logs').then(() => setShown({ kind: 'entries', entries: [] }), refused);
  };
  const resolve = (index: number) => {
    invoke('resolve-system-log', index).then(
      () => setShown((s) => (s.kind === 'entries' ? { kind: 'entries', entries: s.entries.map((e, i) => (i === index ? { ...e, resolved: true } : e)) } : s)),
      refused,
    );
  };
  const canChange = shown.kind === 'entries';
  return (
    <Modal width={720} onEscape={onClose} testId="system-log">
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">{t('systemLog.title')}</span>
        <button type="button" className="tv-icon-btn" title={t('systemLog.refresh')} onClick={load}>
          <RefreshCw size={16} />
        </button>
        <button type="button" className="tv-icon-btn" title={t('systemLog.clear')} disabled={!canChange} onClick={clear}>
          <Trash2 size={16} />
        </button>
        <button type="button" className="tv-dialog-close" aria-label={t('systemLog.close')} onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      {problem !== null && (
        <div className="tv-error-text" role="alert" data-testid="system-log-problem">
          {problem}
        </div>
      )}
      <div className="tv-log-list">
        {shown.kind === 'loading' ? (
          <div className="tv-empty">{t('systemLog.loading')}</div>
        ) : shown.kind === 'failed' ? (
          <div className="tv-empty tv-error-text" role="alert" data-testid="system-log-failed">
            {shown.text}
          </div>
        ) : shown.entries.length === 0 ? (
          <div className="tv-empty">{t('systemLog.empty')}</div>
        ) : (
          shown.entries.map((entry, index) => (
            <div key={index} className="tv-log-entry">
              <div className="tv-log-head">
                <span className="tv-log-error">{entry.error || t('systemLog.unknownError')}</span>
                {entry.resolved && <span className="tv-badge">{t('systemLog.resolved')}</span>}
                <span className="tv-log-time">{entry.time}</span>
                {!entry.resolved && (
                  <button type="button" className="tv-btn" onClick={() => resolve(index)}>
                    {t('systemLog.resolve')}
                  </button>
                )}
              </div>
              <pre className="tv-log-stack">{stackText(entry, t('systemLog.noStack'))}</pre>
            </div>
          ))
        )}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          {t('systemLog.close')}
        </button>
      </div>
    </Modal>
  );
}
