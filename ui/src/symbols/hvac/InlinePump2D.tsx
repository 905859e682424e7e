// A vertical inline pump: motor over the volute between two flanged pipe ends; while running it
// vibrates and its impeller spins.
import type { CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { isRunning } from './hvacRules';
import { useSvgIds } from './useHvacMotion';

export function InlinePump2D({ inputs }: HtmlSymbolProps) {
  const ids = useSvgIds();
  const running = isRunning(inputs);
  return (
    <svg width="100%" height="100%" viewBox="0 0 200 400" style={{ display: 'block' }} data-running={running || undefined}>
      <defs>
        <linearGradient id={ids('motor')} x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stopColor="#1e3a8a" />
          <stop offset="0.45" stopColor="#3b82f6" />
          <stop offset="1" stopColor="#1e3a8a" />
        </linearGradient>
        <linearGradient id={ids('pipe')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#cbd5e1" />
          <stop offset="1" stopColor="#64748b" />
        </linearGradient>
      </defs>
      <rect x="0" y="290" width="200" height="40" fill={`url(#${ids('pipe')})`} />
      <rect x="4" y="282" width="14" height="56" rx="2" fill="#475569" />
      <rect x="182" y="282" width="14" height="56" rx="2" fill="#475569" />
      <g className={running ? 'tv-hvac-vibrate' : undefined} data-part="body">
        <rect x="58" y="24" width="84" height="150" rx="10" fill={`url(#${ids('motor')})`} stroke="#0f172a" strokeWidth="3" />
        {[50, 70, 90, 110, 130, 150].map((y) => (
          <line key={y} x1="66" y1={y} x2="134" y2={y} stroke="#93c5fd" strokeOpacity="0.5" strokeWidth="2" />
        ))}
        <rect x="80" y="10" width="40" height="16" rx="3" fill="#334155" />
        <rect x="88" y="174" width="24" height="46" fill="#94a3b8" stroke="#475569" strokeWidth="2" />
        <circle cx="100" cy="290" r="62" fill="#334155" stroke="#0f172a" strokeWidth="4" />
        <g className={running ? 'tv-hvac-spin' : undefined} style={running ? ({ '--tv-hvac-period': '0.6s' } as CSSProperties) : undefined} data-part="impeller">
          {[0, 60, 120, 180, 240, 300].map((a) => (
            <path key={a} d="M 100 290 Q 112 268 104 246" transform={`rotate(${a} 100 290)`} fill="none" stroke="#cbd5e1" strokeWidth="7" strokeLinecap="round" />
          ))}
          <circle cx="100" cy="290" r="12" fill="#e2e8f0" />
        </g>
      </g>
      <circle cx="170" cy="40" r="9" fill={running ? '#22c55e' : '#64748b'} stroke="#0f172a" strokeWidth="2" />
    </svg>
  );
}
