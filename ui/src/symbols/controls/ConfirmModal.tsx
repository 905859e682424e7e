// The confirmation of a set-point write: current and new value (only the new one when they are
// the same), then no or yes. A click outside is a no.
import type { CSSProperties } from 'react';
import { createPortal } from 'react-dom';

export interface ConfirmModalProps {
  t: (key: string) => string;
  current: string | undefined;
  next: string;
  unit: string;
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

export function ConfirmModal({ t, current, next, unit, onYes, onNo }: ConfirmModalProps) {
  const differs = current !== undefined && current !== next;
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
        <div style={{ fontSize: 17, fontWeight: 700, marginBottom: 12 }}>{t('controls.confirmTitle')}</div>
        <div style={{ fontSize: 14, color: '#cbd5e1', marginBottom: 14 }}>{t('controls.confirmQuestion')}</div>
        <div style={{ display: 'flex', gap: 10, marginBottom: 14 }}>
          {differs && <ValueBox label={t('controls.currentValue')} value={current} unit={unit} accent="#cbd5e1" testId="confirm-current" />}
          <ValueBox label={differs ? t('controls.newValue') : undefined} value={next} unit={unit} accent="#60a5fa" testId="confirm-new" />
        </div>
        <div style={{ fontSize: 13, color: '#fbbf24', marginBottom: 16 }}>{t('controls.confirmAgain')}</div>
        <div style={{ display: 'flex', gap: 10, justifyContent: 'flex-end' }}>
          <button type="button" className="tv-btn" onClick={onNo}>
            {t('controls.no')}
          </button>
          <button type="button" className="tv-btn tv-btn-primary" onClick={onYes}>
            {t('controls.yes')}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
