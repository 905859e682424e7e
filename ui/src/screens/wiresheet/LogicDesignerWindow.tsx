// The floating window "로직 설계": centred at up to 1280 x 800 (90 % of the window), dragged by
// its 40 px title bar, full-window on a double click there or its first button, resized by its
// right and bottom edges and corner (at least 400 x 300); closing hides it.
import { Maximize2, X } from 'lucide-react';
import { useRef, useState, type ReactNode } from 'react';

import { useI18n } from '../../i18n/I18nProvider';

export interface LogicDesignerWindowProps {
  title: string;
  onClose: () => void;
  children: ReactNode;
}

export const kMinWindow = { w: 400, h: 300 };

export function initialFrame(viewW: number, viewH: number) {
  const w = Math.min(1280, viewW * 0.9);
  const h = Math.min(800, viewH * 0.9);
  return { x: (viewW - w) / 2, y: (viewH - h) / 2, w, h };
}

export function LogicDesignerWindow({ title, onClose, children }: LogicDesignerWindowProps) {
  const { t } = useI18n();
  const [frame, setFrame] = useState(() => initialFrame(window.innerWidth, window.innerHeight));
  const [full, setFull] = useState(false);
  const drag = useRef<{ kind: 'move' | 'r' | 'b' | 'rb'; x: number; y: number; start: typeof frame } | null>(null);
  const begin = (kind: 'move' | 'r' | 'b' | 'rb') => (e: React.PointerEvent<HTMLElement>) => {
    if (full || (e.target as HTMLElement).closest('button')) return;
    drag.current = { kind, x: e.clientX, y: e.clientY, start: frame };
    e.currentTarget.setPointerCapture(e.pointerId);
    e.stopPropagation();
  };
  const move = (e: React.PointerEvent<HTMLElement>) => {
    const d = drag.current;
    if (!d) return;
    const dx = e.clientX - d.x;
    const dy = e.clientY - d.y;
    if (d.kind === 'move') setFrame({ ...d.start, x: d.start.x + dx, y: d.start.y + dy });
    else
      setFrame({
        ...d.start,
        w: d.kind === 'b' ? d.start.w : Math.max(kMinWindow.w, d.start.w + dx),
        h: d.kind === 'r' ? d.start.h : Math.max(kMinWindow.h, d.start.h + dy),
      });
  };
  const end = () => (drag.current = null);
  const handles = (kind: 'move' | 'r' | 'b' | 'rb') => ({ onPointerDown: begin(kind), onPointerMove: move, onPointerUp: end });
  return (
    <div
      className={`tv-ws-window${full ? ' full' : ''}`}
      data-testid="logic-designer"
      style={full ? undefined : { left: frame.x, top: frame.y, width: frame.w, height: frame.h }}
    >
      <div className="tv-ws-window-title" onDoubleClick={() => setFull((f) => !f)} {...handles('move')}>
        <button type="button" title={t('ws.fullWindow')} onClick={() => setFull((f) => !f)} data-testid="logic-designer-full">
          <Maximize2 size={14} />
        </button>
        <span>{title}</span>
        <span className="tv-ws-spacer" />
        <button type="button" title={t('ws.close')} onClick={onClose} data-testid="logic-designer-close">
          <X size={14} />
        </button>
      </div>
      <div className="tv-ws-window-body">{children}</div>
      {!full && (
        <>
          <div className="tv-ws-resize-r" {...handles('r')} />
          <div className="tv-ws-resize-b" {...handles('b')} />
          <div className="tv-ws-resize-rb" {...handles('rb')} />
        </>
      )}
    </div>
  );
}
