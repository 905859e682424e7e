// The confirmation of a set-point write: the tag by its name, current and new value (only the new
// one when they are the same) with the unit, then no or yes. A click outside is a no. Where the
// write road would ask for approval (an output written from a browser), this is that approval:
// "yes" waits out the same countdown, so the operator is asked once.
import { useEffect, useState, type CSSProperties } from 'react';
import { createPortal } from 'react-dom';

import { approvalSecondsLeft } from '../../canvas/runtime/approval';
import { fill } from '../../i18n/translate';

export interface ConfirmModalProps {
  t: (key: string) => string;
  tagName: string;
  current: string | undefined;
  next: string;
  unit: string;
  // "yes" waits out the approval countdown.
  countdown: boolean;
  onYes: () => void;
  onNo: () => void;
}

const kBox: CSSProperties = { flex: 1, padding: '10px 12px', borderRadius: 8, background: 'rgba(255,255,255,0.06)', border: '1px solid rgba(255,255,255,0.12)', textAlign: 'center' };

function ValueBox({ label, value, unit, accent, testId }: { label?: string; value: string; unit: string; accent: string; testId: string }) {
  return (
    <div style={kBox} data-testid={testId}>
      {label !== undefined && <div style={{ fontSize: 12, color: '#94a3b8', marginBottom: 4 }}>{label}</div>}
      <div style={{ fontSize: 22, fontWeight: 700, color: accent }}>
        {value}
        {unit !== '' && <span style={{ fontSize: 13, marginLeft: 4, color: '#cbd5e1' }}>{unit}</span>}
      </div>
    </div>
  );
}

const kTickMs = 200;

function useSecondsLeft(counting: boolean): number {
  const [openedAt] = useState(() => Date.now());
  const [left, setLeft] = useState(() => (counting ? approvalSecondsLeft(0) : 0));
  useEffect(() => {
    if (left === 0) return;
    const tick = setInterval(() => setLeft(approvalSecondsLeft(Date.now() - openedAt)), kTickMs);
    return () => clearInterval(tick);
  }, [left, openedAt]);
  return left;
}

export function ConfirmModal({ t, tagName, current, next, unit, countdown, onYes, onNo }: ConfirmModalProps) {
  const differs = current !== undefined && current !== next;
  const left = useSecondsLeft(countdown);
  return createPortal(
    <div
      data-testid="setting-confirm-backdrop"
      style={{ position: 'fixed', inset: 0, zIndex: 10001, display: 'flex', alignItems: 'center', justifyContent: 'center', background: 'rgba(0,0,0,0.55)', backdropFilter: 'blur(4px)' }}
      onPointerDown={(e) => {
        if (e.target === e.currentTarget) onNo();
      }}
    >
      <div
        role="dialog"
        data-testid="setting-confirm"
        style={{ width: 380, boxSizing: 'border-box', padding: 20, borderRadius: 12, background: '#1e293b', color: '#f8fafc', border: '1px solid #334155', boxShadow: '0 16px 40px rgba(0,0,0,0.5)', fontFamily: "'Noto Sans KR', sans-serif" }}
      >
        <div style={{ fontSize: 17, fontWeight: 700, marginBottom: 6 }}>{t('controls.confirmTitle')}</div>
        <div data-testid="confirm-tag" style={{ fontSize: 15, fontWeight: 600, color: '#93c5fd', marginBottom: 10 }}>
          {tagName}
        </div>
        <div style={{ fontSize: 14, color: '#cbd5e1', marginBottom: 14 }}>{t(countdown ? 'controls.confirmCritical' : 'controls.confirmQuestion')}</div>
        <div style={{ display: 'flex', gap: 10, marginBottom: 14 }}>
          {differs && <ValueBox label={t('controls.currentValue')} value={current} unit={unit} accent="#cbd5e1" testId="confirm-current" />}
          <ValueBox label={differs ? t('controls.newValue') : undefined} value={next} unit={unit} accent="#60a5fa" testId="confirm-new" />
        </div>
        <div style={{ fontSize: 13, color: '#fbbf24', marginBottom: 16 }}>{t('controls.confirmAgain')}</div>
        <div style={{ display: 'flex', gap: 10, justifyContent: 'flex-end' }}>
          <button type="button" className="tv-btn" onClick={onNo}>
            {t('controls.no')}
          </button>
          <button type="button" className="tv-btn tv-btn-primary" data-testid="confirm-yes" disabled={left > 0} onClick={onYes}>
            {left > 0 ? fill(t('controls.yesIn'), { seconds: left }) : t('controls.yes')}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
