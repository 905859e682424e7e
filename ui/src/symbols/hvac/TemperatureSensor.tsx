// A duct temperature sensor: head with its label (default "TE-01"), the reading and a status lamp
// (green while active), and the probe.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { kPanelFont } from './hvacFonts';
import { formatReading, isRunning, kTemperatureDefault, kTemperatureLabel, sensorLamp, shownNumber, valReading } from './hvacRules';

export function TemperatureSensor({ inputs }: HtmlSymbolProps) {
  const active = isRunning(inputs);
  const temperature = shownNumber(valReading(inputs), kTemperatureDefault);
  const label = inputs.effectiveLabel ?? kTemperatureLabel;
  return (
    <svg width="100%" height="100%" viewBox="0 0 40 120" style={{ display: 'block' }} data-active={active || undefined}>
      <rect x="17" y="50" width="6" height="62" fill="#94a3b8" stroke="#475569" strokeWidth="1" />
      <circle cx="20" cy="113" r="4" fill="#64748b" />
      <rect x="3" y="3" width="34" height="48" rx="5" fill="#1e293b" stroke="#020617" strokeWidth="2" />
      <circle cx="20" cy="12" r="4" fill={sensorLamp(active)} data-part="lamp" />
      <text x="20" y="28" textAnchor="middle" fontFamily={kPanelFont} fontWeight={700} fontSize="7" fill="#e2e8f0" data-part="label">
        {label}
      </text>
      <text x="20" y="42" textAnchor="middle" fontFamily={kPanelFont} fontSize="7.5" fill="#fbbf24" data-part="value">
        {`${formatReading(temperature, 1)}°C`}
      </text>
    </svg>
  );
}
