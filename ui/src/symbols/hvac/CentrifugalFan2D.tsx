// A centrifugal fan: scroll housing, impeller and motor; the impeller spins at the fan speed's
// rate (still while editing).
import type { CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { centrifugalPeriod, fanSpeed } from './hvacRules';
import { useSvgIds } from './useHvacMotion';

export function CentrifugalFan2D({ inputs }: HtmlSymbolProps) {
  const ids = useSvgIds();
  const period = inputs.isEditMode ? undefined : centrifugalPeriod(fanSpeed(inputs));
  const blades = Array.from({ length: 12 }, (_, i) => i * 30);
  return (
    <svg width="100%" height="100%" viewBox="0 0 280 250" style={{ display: 'block' }} data-period={period ?? 0}>
      <defs>
        <linearGradient id={ids('housing')} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#cbd5e1" />
          <stop offset="1" stopColor="#475569" />
        </linearGradient>
        <radialGradient id={ids('hub')}>
          <stop offset="0" stopColor="#e2e8f0" />
          <stop offset="1" stopColor="#64748b" />
        </radialGradient>
      </defs>
      <rect x="30" y="222" width="200" height="16" rx="3" fill="#334155" />
      <path d="M 120 30 A 95 95 0 1 0 215 125 L 215 20 L 120 20 Z" fill={`url(#${ids('housing')})`} stroke="#1e293b" strokeWidth="4" strokeLinejoin="round" />
      <rect x="160" y="8" width="62" height="18" rx="2" fill="#64748b" stroke="#1e293b" strokeWidth="3" />
      <circle cx="120" cy="125" r="62" fill="#0f172a" stroke="#1e293b" strokeWidth="3" />
      <g className={period ? 'tv-hvac-spin' : undefined} style={period ? ({ '--tv-hvac-period': `${period}s` } as CSSProperties) : undefined} data-part="impeller">
        <circle cx="120" cy="125" r="56" fill="none" stroke="#94a3b8" strokeWidth="2" />
        {blades.map((a) => (
          <path key={a} d="M 120 103 Q 136 88 140 72" transform={`rotate(${a} 120 125)`} fill="none" stroke="#cbd5e1" strokeWidth="6" strokeLinecap="round" />
        ))}
        <circle cx="120" cy="125" r="18" fill={`url(#${ids('hub')})`} stroke="#1e293b" strokeWidth="2" />
      </g>
      <rect x="226" y="150" width="46" height="60" rx="6" fill="#1e3a8a" stroke="#0f172a" strokeWidth="3" />
      <rect x="214" y="172" width="14" height="16" fill="#475569" />
      {[160, 170, 180, 190, 200].map((y) => (
        <line key={y} x1="232" y1={y} x2="266" y2={y} stroke="#3b82f6" strokeWidth="2" />
      ))}
    </svg>
  );
}
