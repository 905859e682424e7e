// A differential-pressure transmitter: its display shows the value and unit; while active the
// impulse lines flow, and it turns to alarm colours when its alarm tag reads above 0. Idle while
// editing.
import type { CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { str } from '../foundation/boundValues';
import { kPanelFont } from './hvacFonts';
import { alarmAboveZero, formatReading, isRunning, kDpDefaultUnit, kDpDefaultValue, shownNumber, valReading } from './hvacRules';

export function DPSensor2D({ inputs }: HtmlSymbolProps) {
  const active = !inputs.isEditMode && isRunning(inputs);
  const alarm = !inputs.isEditMode && alarmAboveZero(inputs);
  const value = shownNumber(valReading(inputs), kDpDefaultValue);
  const unit = str(inputs.comp.unit) ?? kDpDefaultUnit;
  const body = alarm ? { fill: '#7f1d1d', stroke: '#ef4444', screen: '#450a0a', text: '#fecaca' } : { fill: '#334155', stroke: '#0f172a', screen: '#0f172a', text: '#22d3ee' };
  return (
    <svg width="100%" height="100%" viewBox="0 0 120 150" style={{ display: 'block' }} data-active={active || undefined} data-alarm={alarm || undefined}>
      {[36, 84].map((x) => (
        <g key={x}>
          <rect x={x - 4} y="96" width="8" height="52" fill="#94a3b8" />
          {active && <line x1={x} y1="96" x2={x} y2="148" stroke="#0ea5e9" strokeWidth="4" strokeDasharray="6 8" className="tv-hvac-flow" style={{ '--tv-hvac-period': '1s' } as CSSProperties} data-part="impulse" />}
        </g>
      ))}
      <rect x="8" y="6" width="104" height="92" rx="10" fill={body.fill} stroke={body.stroke} strokeWidth="4" />
      <rect x="18" y="18" width="84" height="50" rx="4" fill={body.screen} stroke="#020617" strokeWidth="2" />
      <text x="60" y="44" textAnchor="middle" fontFamily={kPanelFont} fontWeight={700} fontSize="20" fill={body.text} data-part="value">
        {formatReading(value)}
      </text>
      <text x="60" y="61" textAnchor="middle" fontFamily={kPanelFont} fontSize="10" fill={body.text} data-part="unit">
        {unit}
      </text>
      <circle cx="24" cy="84" r="5" fill={active ? '#22c55e' : '#475569'} />
      <circle cx="96" cy="84" r="5" fill={alarm ? '#ef4444' : '#475569'} />
    </svg>
  );
}
