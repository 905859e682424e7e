// A block of fixed demonstration figures: shown with the shared sample mark, never as plant state.
import type { ReactNode } from 'react';

import { SampleMark } from '../../kit/SampleMark';

export function Fixed({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <div className={`tv-dash-fixed${className ? ` ${className}` : ''}`} data-testid="dash-fixed">
      <SampleMark />
      {children}
    </div>
  );
}
