// An absorption chiller: generator over absorber and evaporator shells with their pipes; while
// running the internal flows run faster with the load; the alarm lamp is red in alarm, green
// otherwise. Idle while editing.
import type { CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { alarmAboveZero, chillerFlowPeriod, chillerLamps, isRunning, valReading } from './hvacRules';
import { useSvgIds } from './useHvacMotion';

const kFlows = [
  { d: 'M 60 120 L 60 250 L 200 250', colour: '#f97316' },
  { d: 'M 520 120 L 520 250 L 380 250', colour: '#38bdf8' },
  { d: 'M 120 300 L 460 300', colour: '#22c55e' },
  { d: 'M 290 150 L 290 220', colour: '#a78bfa' },
];

export function AbsorptionChiller2D({ inputs }: HtmlSymbolProps) {
  const ids = useSvgIds();
  const running = !inputs.isEditMode && isRunning(inputs);
  const alarm = !inputs.isEditMode && alarmAboveZero(inputs);
  const lamps = chillerLamps(running, alarm);
  const period = chillerFlowPeriod(valReading(inputs));
  return (
    <svg width="100%" height="100%" viewBox="0 0 580 400" style={{ display: 'block' }} data-running={running || undefined} data-period={running ? period : 0}>
      <defs>
        <linearGradient id={ids('shell')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#e2e8f0" />
          <stop offset="0.5" stopColor="#94a3b8" />
          <stop offset="1" stopColor="#475569" />
        </linearGradient>
      </defs>
      <rect x="20" y="360" width="540" height="24" rx="4" fill="#334155" />
      <rect x="40" y="40" width="500" height="90" rx="45" fill={`url(#${ids('shell')})`} stroke="#1e293b" strokeWidth="4" />
      <rect x="40" y="190" width="240" height="150" rx="30" fill={`url(#${ids('shell')})`} stroke="#1e293b" strokeWidth="4" />
      <rect x="300" y="190" width="240" height="150" rx="30" fill={`url(#${ids('shell')})`} stroke="#1e293b" strokeWidth="4" />
      {kFlows.map((f) => (
        <g key={f.d}>
          <path d={f.d} fill="none" stroke="#334155" strokeWidth="12" strokeLinecap="round" />
          {running && (
            <path d={f.d} fill="none" stroke={f.colour} strokeWidth="6" strokeDasharray="14 26" strokeLinecap="round" className="tv-hvac-flow" style={{ '--tv-hvac-period': `${period}s` } as CSSProperties} data-part="flow" />
          )}
        </g>
      ))}
      <rect x="220" y="150" width="140" height="34" rx="6" fill="#0f172a" stroke="#020617" strokeWidth="2" />
      <circle cx="245" cy="167" r="9" fill={lamps.run} data-part="run-lamp" />
      <circle cx="290" cy="167" r="9" fill={lamps.flow} data-part="flow-lamp" />
      <circle cx="335" cy="167" r="9" fill={lamps.alarm} data-part="alarm-lamp" />
    </svg>
  );
}
