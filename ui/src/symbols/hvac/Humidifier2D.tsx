// A spray humidifier: casing, header with nozzles and a drain pan; the spray runs only while in
// service (the symbol's sts input above 0).
import type { CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { toNumber } from './hvacRules';

const kNozzles = [90, 190, 290, 390];

export function Humidifier2D({ inputs }: HtmlSymbolProps) {
  const running = (toNumber(inputs.sts) ?? 0) > 0;
  return (
    <svg width="100%" height="100%" viewBox="0 0 140 560" style={{ display: 'block' }} data-running={running || undefined}>
      <rect x="6" y="6" width="128" height="548" rx="6" fill="#f1f5f9" stroke="#334155" strokeWidth="6" />
      <rect x="24" y="40" width="12" height="420" rx="4" fill="#64748b" />
      {kNozzles.map((y) => (
        <g key={y}>
          <rect x="36" y={y - 4} width="18" height="8" fill="#475569" />
          <path d={`M 54 ${y - 7} L 62 ${y} L 54 ${y + 7} Z`} fill="#334155" />
          {running &&
            [0, 1, 2, 3, 4].map((i) => (
              <circle
                key={i}
                cx={70 + i * 11}
                cy={y - 6 + (i % 3) * 6}
                r="3"
                fill="#38bdf8"
                className="tv-hvac-spray"
                style={{ animationDelay: `${i * 0.22}s` } as CSSProperties}
                data-part="spray"
              />
            ))}
        </g>
      ))}
      <path d="M 14 490 L 126 490 L 118 530 L 22 530 Z" fill="#94a3b8" stroke="#334155" strokeWidth="3" />
      <rect x="62" y="530" width="16" height="24" fill="#475569" />
    </svg>
  );
}
