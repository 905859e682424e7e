import { Tag, X } from 'lucide-react';
import { useLayoutEffect, useRef, useState } from 'react';

import { useI18n } from '../i18n/I18nProvider';
import { WindowEvent, type CompStatusDetail } from '../platform/windowEvents';
import { Modal } from '../kit/Modal';

// Opened by the window event "show-comp-status"; draggable by its header, centred each time.
export function ComponentStatusPopup() {
  const { t } = useI18n();
  const [status, setStatus] = useState<CompStatusDetail | null>(null);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const drag = useRef<{ x: number; y: number } | null>(null);

  // Subscribed at the commit, so an event sent as soon as the page shows is not missed.
  useLayoutEffect(() => {
    const onShow = (event: Event) => {
      setOffset({ x: 0, y: 0 });
      setStatus(((event as CustomEvent<CompStatusDetail>).detail ?? {}) as CompStatusDetail);
    };
    window.addEventListener(WindowEvent.ShowCompStatus, onShow);
    return () => window.removeEventListener(WindowEvent.ShowCompStatus, onShow);
  }, []);

  if (!status) return null;
  const details = Array.isArray(status.details) ? status.details : [];
  return (
    <Modal
      width={400}
      onEscape={() => setStatus(null)}
      testId="comp-status"
      panelStyle={{ transform: `translate(${offset.x}px, ${offset.y}px)` }}
    >
      <div
        className="tv-dialog-header"
        onPointerDown={(event) => {
          drag.current = { x: event.clientX - offset.x, y: event.clientY - offset.y };
          (event.target as HTMLElement).setPointerCapture?.(event.pointerId);
        }}
        onPointerMove={(event) => {
          if (drag.current) setOffset({ x: event.clientX - drag.current.x, y: event.clientY - drag.current.y });
        }}
        onPointerUp={() => (drag.current = null)}
      >
        <span className="tv-dialog-title">{status.title || t('compStatus.title')}</span>
        <button type="button" className="tv-dialog-close" aria-label={t('dialog.close')} onClick={() => setStatus(null)}>
          <X size={16} />
        </button>
      </div>
      {details.length === 0 ? (
        <div className="tv-empty">{t('compStatus.empty')}</div>
      ) : (
        <ul className="tv-status-list">
          {details.map((detail, i) =>
            typeof detail === 'string' ? (
              <li key={i}>
                {detail.includes('태그:') && detail.includes('(값:') && <Tag size={14} />} {detail}
              </li>
            ) : (
              <li key={i}>
                <span className="tv-status-label">{detail.label}</span>
                <span className="tv-status-value">{detail.value === undefined || detail.value === null ? '-' : String(detail.value)}</span>
                <span className="tv-status-tag">{detail.tagName || t('compStatus.noName')}</span>
                <span className="tv-status-id">{detail.tagId}</span>
              </li>
            ),
          )}
        </ul>
      )}
    </Modal>
  );
}
