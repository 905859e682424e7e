// A cooling tower: casing with louvres and fill, the fan stack on top; the fan turns once a second
// while running (the fan speed rule). Idle while editing.
import type { CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { alarmAboveZero, fanSpeed } from './hvacRules';
import { useSvgIds } from './useHvacMotion';

export function CoolingTower2D({ inputs }: HtmlSymbolProps) {
  const ids = useSvgIds();
  const running = !inputs.isEditMode && fanSpeed(inputs) > 0;
  const alarm = !inputs.isEditMode && alarmAboveZero(inputs);
  return (
    <svg width="100%" height="100%" viewBox="0 0 320 420" style={{ display: 'block' }} data-running={running || undefined} data-alarm={alarm || undefined}>
      <defs>
        <linearGradient id={ids('body')} x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stopColor="#64748b" />
          <stop offset="0.5" stopColor="#cbd5e1" />
          <stop offset="1" stopColor="#64748b" />
        </linearGradient>
      </defs>
      <path d="M 40 110 L 280 110 L 300 390 L 20 390 Z" fill={`url(#${ids('body')})`} stroke="#1e293b" strokeWidth="4" />
      {[300, 325, 350, 375].map((y) => (
        <line key={y} x1="32" y1={y} x2="288" y2={y} stroke="#334155" strokeWidth="6" />
      ))}
      {[140, 170, 200, 230, 260].map((y) => (
        <line key={y} x1="50" y1={y} x2="270" y2={y} stroke="#94a3b8" strokeWidth="2" strokeDasharray="10 6" />
      ))}
      <rect x="90" y="40" width="140" height="70" rx="6" fill="#475569" stroke="#1e293b" strokeWidth="4" />
      <ellipse cx="160" cy="40" rx="70" ry="16" fill="#334155" stroke="#1e293b" strokeWidth="3" />
      <circle cx="160" cy="75" r="31" fill="#0f172a" stroke="#1e293b" strokeWidth="3" />
      <g className={running ? 'tv-hvac-spin' : undefined} style={running ? ({ '--tv-hvac-period': '1s' } as CSSProperties) : undefined} data-part="fan">
        {[0, 90, 180, 270].map((a) => (
          <rect key={a} x="155" y="48" width="10" height="27" rx="5" fill="#cbd5e1" transform={`rotate(${a} 160 75)`} />
        ))}
      </g>
      <circle cx="160" cy="75" r="7" fill="#e2e8f0" />
      <rect x="20" y="392" width="280" height="20" rx="3" fill="#1e293b" />
      <circle cx="290" cy="130" r="8" fill={alarm ? '#ef4444' : running ? '#22c55e' : '#475569'} />
    </svg>
  );
}
