// The data-core showpiece: a code redrawn every second, 20 layers and 15 flickering beams at
// random places.
import { useMemo } from 'react';

import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import { dataCoreCode } from './rules/figures';
import { useTicking } from './useNow';
import './dataCore.css';

export default function DataCoreDashboard({ texts }: DashboardProps) {
  const code = useTicking(1000, () => dataCoreCode(Math.random));
  const beams = useMemo(() => Array.from({ length: 15 }, () => ({ left: Math.random() * 100, delay: Math.random() * 2 })), []);
  return (
    <div className="tv-core">
      <h1 data-testid="dash-title">{texts.mainTitle}</h1>
      <div className="tv-core-sub">{texts.subTitle}</div>
      <div className="tv-core-layers" aria-hidden>
        {Array.from({ length: 20 }, (_, i) => (
          <div key={i} style={{ bottom: `${i * 4}%`, opacity: 0.2 + i / 30 }} />
        ))}
        {beams.map((b, i) => (
          <span key={i} className="tv-core-beam" style={{ left: `${b.left}%`, animationDelay: `${b.delay}s` }} />
        ))}
      </div>
      <Fixed className="tv-core-code">
        <div data-testid="core-code">{code[0]}</div>
        <div>{code[1]}</div>
      </Fixed>
    </div>
  );
}
