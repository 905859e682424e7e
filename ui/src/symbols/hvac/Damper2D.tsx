// A five-blade damper seen from the side: each blade turns about its axle by 0.9 x the opening
// (90 degrees fully open), the opening held to 0..100.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { damperAngle, valReading } from './hvacRules';

const kBlades = [80, 180, 280, 380, 480];

export function Damper2D({ inputs }: HtmlSymbolProps) {
  const angle = damperAngle(valReading(inputs) ?? inputs.val);
  return (
    <svg width="100%" height="100%" viewBox="0 0 140 560" style={{ display: 'block' }} data-angle={angle}>
      <rect x="8" y="22" width="124" height="530" rx="4" fill="#e2e8f0" stroke="#334155" strokeWidth="8" />
      <rect x="40" y="0" width="60" height="22" rx="3" fill="#1e293b" />
      <line x1="70" y1="22" x2="70" y2="40" stroke="#1e293b" strokeWidth="4" />
      {kBlades.map((y) => (
        <g key={y} transform={`rotate(${angle} 70 ${y})`} data-part="blade">
          <rect x="63" y={y - 48} width="14" height="96" rx="7" fill="#64748b" stroke="#1e293b" strokeWidth="2" />
        </g>
      ))}
      {kBlades.map((y) => (
        <circle key={y} cx="70" cy={y} r="5" fill="#0f172a" />
      ))}
    </svg>
  );
}
