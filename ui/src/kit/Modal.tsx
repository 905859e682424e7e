// The overlay every shared dialog stands on: above everything, Escape, Enter and a click outside
// reported to the owner. Keys reach only the dialog on top.
import type { ReactNode } from 'react';

import { useKeyLayer } from './escapeLayers';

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
  useKeyLayer(true, { onEscape, onEnter });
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
