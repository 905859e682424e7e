// The pipe tool's floating button: drawing on and off, draggable anywhere (its offset kept in
// local storage), and hidden or shown again.
import { useRef, useState, type CSSProperties } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { clampButtonOffset, isButtonDrag, kButtonOffsetKey, readButtonOffset } from './pipeToolRules';
import type { Point } from './ports';
import { usePipeTool } from './pipeToolStore';

const kButton: CSSProperties = { height: 34, padding: '0 14px', border: '1px solid #334155', borderRadius: 8, color: '#e2e8f0', cursor: 'pointer', fontSize: 13, fontWeight: 600 };

function storedOffset(): Point {
  try {
    return readButtonOffset(localStorage.getItem(kButtonOffsetKey));
  } catch {
    return { x: 0, y: 0 };
  }
}

export function PipeToolButton({ onToggle }: { onToggle: () => void }) {
  const { t } = useI18n();
  const drawing = usePipeTool((s) => s.drawing);
  const [offset, setOffset] = useState(storedOffset);
  const [hidden, setHidden] = useState(false);
  // A press that moved past the threshold was a drag, not a click.
  const dragged = useRef(false);

  const onMouseDown = (e: React.MouseEvent) => {
    if (e.button !== 0) return;
    const from = { x: e.clientX, y: e.clientY };
    const start = offset;
    let last = start;
    dragged.current = false;
    const move = (m: MouseEvent) => {
      const to = { x: m.clientX, y: m.clientY };
      if (!dragged.current && !isButtonDrag(from, to)) return;
      dragged.current = true;
      last = clampButtonOffset({ x: start.x + to.x - from.x, y: start.y + to.y - from.y }, { width: window.innerWidth, height: window.innerHeight });
      setOffset(last);
    };
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      if (!dragged.current) return;
      try {
        localStorage.setItem(kButtonOffsetKey, JSON.stringify(last));
      } catch {
        // Without storage the place lasts for this page life.
      }
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  };

  const place: CSSProperties = { position: 'fixed', right: 24, top: '45%', zIndex: 30, transform: `translate(${offset.x}px, ${offset.y}px)`, display: 'flex', gap: 4 };
  if (hidden) {
    return (
      <div style={place} data-testid="pipe-tool">
        <button type="button" style={{ ...kButton, height: 26, fontSize: 11, background: 'rgba(15,23,42,0.85)' }} onClick={() => setHidden(false)}>
          {t('pipes.show')}
        </button>
      </div>
    );
  }
  return (
    <div style={place} data-testid="pipe-tool" onMouseDown={onMouseDown}>
      <button
        type="button"
        data-testid="pipe-tool-button"
        style={{ ...kButton, background: drawing ? '#2563eb' : 'rgba(15,23,42,0.9)' }}
        title={t(drawing ? 'pipes.drawingTitle' : 'pipes.drawTitle')}
        onClick={() => {
          if (dragged.current) {
            dragged.current = false;
            return;
          }
          onToggle();
        }}
      >
        {t(drawing ? 'pipes.drawing' : 'pipes.draw')}
      </button>
      <button type="button" style={{ ...kButton, padding: '0 8px', background: 'rgba(15,23,42,0.9)' }} title={t('pipes.hide')} aria-label={t('pipes.hide')} onClick={() => setHidden(true)}>
        ×
      </button>
    </div>
  );
}
