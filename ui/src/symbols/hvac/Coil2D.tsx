// A water coil (chilled or hot): casing, serpentine tubes and fins; the flow overlay runs only
// while the coil is in service (the symbol's sts input above 0).
import type { CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { toNumber } from './hvacRules';

const kLooks = {
  chilled: { tube: '#0369a1', flow: '#7dd3fc', header: '#0c4a6e' },
  hot: { tube: '#b91c1c', flow: '#fdba74', header: '#7f1d1d' },
} as const;

function serpentine(): string {
  let d = 'M 30 40';
  for (let i = 0, y = 40; y < 560; i++, y += 40) {
    const x = i % 2 === 0 ? 170 : 30;
    d += ` L ${x} ${y} A 20 20 0 0 ${i % 2 === 0 ? 1 : 0} ${x} ${y + 40}`;
  }
  return d;
}

const kPath = serpentine();

export function Coil2D({ inputs, kind }: HtmlSymbolProps & { kind: keyof typeof kLooks }) {
  const look = kLooks[kind];
  const running = (toNumber(inputs.sts) ?? 0) > 0;
  const fins = Array.from({ length: 15 }, (_, i) => 22 + i * 11.2);
  return (
    <svg width="100%" height="100%" viewBox="0 0 200 600" style={{ display: 'block' }} data-running={running || undefined}>
      <rect x="6" y="6" width="188" height="588" rx="6" fill="#e2e8f0" stroke="#334155" strokeWidth="6" />
      {fins.map((x) => (
        <line key={x} x1={x} y1="16" x2={x} y2="584" stroke="#94a3b8" strokeWidth="1.5" />
      ))}
      <path d={kPath} fill="none" stroke={look.tube} strokeWidth="10" strokeLinecap="round" />
      {running && <path d={kPath} fill="none" stroke={look.flow} strokeWidth="4" strokeDasharray="12 28" className="tv-hvac-flow" style={{ '--tv-hvac-period': '1s' } as CSSProperties} data-part="flow" />}
      <rect x="0" y="20" width="26" height="22" rx="3" fill={look.header} />
      <rect x="0" y="558" width="26" height="22" rx="3" fill={look.header} />
    </svg>
  );
}
