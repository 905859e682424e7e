// The overlay every shared dialog stands on: above everything, Escape and a click outside
// reported to the owner.
import { useLayoutEffect, useRef, type ReactNode } from 'react';

export interface ModalProps {
  children: ReactNode;
  width: number;
  onEscape?: () => void;
  onEnter?: () => void;
  onBackdrop?: () => void;
  closing?: boolean;
  testId?: string;
  panelStyle?: React.CSSProperties;
}

export function Modal({ children, width, onEscape, onEnter, onBackdrop, closing, testId, panelStyle }: ModalProps) {
  const keys = useRef({ onEscape, onEnter });
  keys.current = { onEscape, onEnter };
  // Listening from the commit on, so a key pressed as the dialog appears is not lost.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && keys.current.onEscape) {
        event.preventDefault();
        keys.current.onEscape();
      } else if (event.key === 'Enter' && keys.current.onEnter) {
        event.preventDefault();
        keys.current.onEnter();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);
  return (
    <div
      className={`tv-modal-backdrop${closing ? ' closing' : ''}`}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onBackdrop?.();
      }}
    >
      <div className="tv-modal" role="dialog" aria-modal="true" data-testid={testId} style={{ width, ...panelStyle }}>
        {children}
      </div>
    </div>
  );
}
