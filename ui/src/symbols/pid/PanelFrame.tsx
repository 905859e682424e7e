// The frame of a plant panel: its 40-unit header (title, status, clock and the sample mark, since
// nothing in the panel is a reading of the plant) over its drawing, scaled as one picture.
import type { ReactNode } from 'react';

import { SampleMark } from '../../kit/SampleMark';
import { useClock } from './pidHooks';

export interface PanelFrameProps {
  kind: string;
  width: number;
  height: number;
  title: string;
  subtitle?: string;
  status?: string;
  background: ReactNode;
  headerFill: string;
  headerText: string;
  headerExtra?: ReactNode;
  children: ReactNode;
}

export function PanelFrame(p: PanelFrameProps) {
  const clock = useClock();
  return (
    <svg width="100%" height="100%" viewBox={`0 0 ${p.width} ${p.height + 40}`} style={{ display: 'block' }} data-pid-panel={p.kind}>
      {p.background}
      <rect x="0" y="0" width={p.width} height="40" fill={p.headerFill} />
      <foreignObject x="0" y="0" width={p.width} height="40">
        <div className="tv-pid-header" style={{ color: p.headerText }}>
          <span className="tv-pid-title">{p.title}</span>
          {p.subtitle && <span className="tv-pid-sub">{p.subtitle}</span>}
          <SampleMark />
          {p.headerExtra}
          <span className="tv-pid-gap" />
          {p.status && (
            <span style={{ display: 'inline-flex', alignItems: 'center', gap: 6, fontSize: 12, fontWeight: 700 }}>
              <span className="tv-pid-pulse" style={{ width: 9, height: 9, borderRadius: '50%', background: '#22c55e', display: 'inline-block' }} />
              {p.status}
            </span>
          )}
          <span data-pid-clock style={{ fontVariantNumeric: 'tabular-nums', fontSize: 13 }}>{clock}</span>
        </div>
      </foreignObject>
      <g transform="translate(0 40)">{p.children}</g>
    </svg>
  );
}
