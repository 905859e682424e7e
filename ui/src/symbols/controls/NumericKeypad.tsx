// The set-point keypad: a 340 x 480 panel beside its anchor, dragged by its header, closed by a
// click outside; a key acts when released over the key it was pressed on.
import { useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { createPortal } from 'react-dom';

import {
  entryShown,
  kKeypadHeight,
  kKeypadRows,
  kKeypadWidth,
  keepInside,
  keypadPlacement,
  openEntry,
  pressKey,
  type KeypadKey,
  type Rect,
} from './keypadRules';

export interface NumericKeypadProps {
  title: string;
  initial: string;
  anchor: Rect;
  dark: boolean;
  onEnter: (entry: string) => void;
  onClose: () => void;
}

function windowSize() {
  return { width: window.innerWidth, height: window.innerHeight };
}

function keyAt(x: number, y: number): string | undefined {
  const element = document.elementFromPoint(x, y)?.closest<HTMLElement>('[data-key]');
  return element?.dataset.key;
}

export function NumericKeypad({ title, initial, anchor, dark, onEnter, onClose }: NumericKeypadProps) {
  const [entry, setEntry] = useState(() => openEntry(initial));
  const [at, setAt] = useState(() => keypadPlacement(anchor, windowSize()));
  const panel = useRef<HTMLDivElement>(null);
  const pressed = useRef<string | undefined>(undefined);
  const drag = useRef<{ x: number; y: number; left: number; top: number } | undefined>(undefined);
  const latest = useRef({ entry, onEnter, onClose });
  latest.current = { entry, onEnter, onClose };

  useLayoutEffect(() => {
    const outside = (e: PointerEvent) => {
      if (panel.current && !panel.current.contains(e.target as Node)) latest.current.onClose();
    };
    const release = (e: PointerEvent) => {
      const key = pressed.current;
      pressed.current = undefined;
      if (key === undefined || keyAt(e.clientX, e.clientY) !== key) return;
      if (key === 'ENTER') {
        latest.current.onEnter(latest.current.entry.text);
        return;
      }
      setEntry((now) => pressKey(now, key as KeypadKey));
    };
    document.addEventListener('pointerdown', outside, true);
    document.addEventListener('pointerup', release, true);
    return () => {
      document.removeEventListener('pointerdown', outside, true);
      document.removeEventListener('pointerup', release, true);
    };
  }, []);

  const colours = dark
    ? { panel: '#1e293b', border: '#334155', header: '#0f172a', text: '#f8fafc', display: '#0f172a', key: '#334155', keyText: '#f8fafc', edit: '#475569' }
    : { panel: '#ffffff', border: '#cbd5e1', header: '#f1f5f9', text: '#0f172a', display: '#f8fafc', key: '#f1f5f9', keyText: '#0f172a', edit: '#e2e8f0' };
  const keyStyle = (key: KeypadKey): CSSProperties => ({
    border: `1px solid ${colours.border}`,
    borderRadius: 8,
    fontSize: key.length > 1 ? 16 : 22,
    fontWeight: 600,
    cursor: 'pointer',
    userSelect: 'none',
    touchAction: 'none',
    background: key === 'ENTER' ? '#3b82f6' : key === 'C' || key === 'BACK' ? colours.edit : colours.key,
    color: key === 'ENTER' ? '#ffffff' : colours.keyText,
    gridRow: key === 'ENTER' ? 'span 2' : undefined,
  });

  return createPortal(
    <div
      ref={panel}
      data-testid="numeric-keypad"
      role="dialog"
      style={{
        position: 'fixed',
        left: at.left,
        top: at.top,
        width: kKeypadWidth,
        height: kKeypadHeight,
        zIndex: 10000,
        display: 'flex',
        flexDirection: 'column',
        background: colours.panel,
        color: colours.text,
        border: `1px solid ${colours.border}`,
        borderRadius: 12,
        boxShadow: '0 12px 32px rgba(0,0,0,0.35)',
        boxSizing: 'border-box',
        overflow: 'hidden',
        fontFamily: "'Noto Sans KR', sans-serif",
      }}
    >
      <div
        data-testid="keypad-header"
        style={{ padding: '10px 14px', background: colours.header, fontWeight: 700, fontSize: 15, cursor: 'move', touchAction: 'none', userSelect: 'none' }}
        onPointerDown={(e) => {
          drag.current = { x: e.clientX, y: e.clientY, left: at.left, top: at.top };
          e.currentTarget.setPointerCapture(e.pointerId);
        }}
        onPointerMove={(e) => {
          const from = drag.current;
          if (from) setAt(keepInside(from.left + e.clientX - from.x, from.top + e.clientY - from.y, windowSize()));
        }}
        onPointerUp={() => (drag.current = undefined)}
        onPointerCancel={() => (drag.current = undefined)}
      >
        {title}
      </div>
      <div
        data-testid="keypad-display"
        style={{ margin: '12px 14px', padding: '10px 12px', minHeight: 40, background: colours.display, border: `1px solid ${colours.border}`, borderRadius: 8, textAlign: 'right', fontSize: 28, fontFamily: 'monospace', overflow: 'hidden' }}
      >
        {entryShown(entry)}
      </div>
      <div style={{ flex: 1, display: 'grid', gridTemplateColumns: 'repeat(4, 1fr)', gridTemplateRows: 'repeat(4, 1fr)', gap: 8, padding: '0 14px 14px' }}>
        {kKeypadRows.flat().map((key) => (
          <button
            key={key}
            type="button"
            data-key={key}
            style={keyStyle(key)}
            onPointerDown={(e) => {
              pressed.current = key;
              e.preventDefault();
            }}
          >
            {key}
          </button>
        ))}
      </div>
    </div>,
    document.body,
  );
}
