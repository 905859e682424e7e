// A variable-air-volume box, always in its idle look: slate colours (or the record's colour), the
// fan still and a red status dot.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { recordColour } from './hvacRules';

export function VAVBox2D({ inputs }: HtmlSymbolProps) {
  const body = recordColour(inputs.comp, '#cbd5e1');
  return (
    <svg width="100%" height="100%" viewBox="0 0 250 150" style={{ display: 'block' }}>
      <rect x="0" y="55" width="40" height="40" fill="#94a3b8" stroke="#475569" strokeWidth="2" />
      <rect x="210" y="45" width="40" height="60" fill="#94a3b8" stroke="#475569" strokeWidth="2" />
      <rect x="36" y="20" width="178" height="110" rx="8" fill={body} stroke="#475569" strokeWidth="4" />
      <line x1="70" y1="45" x2="70" y2="105" stroke="#334155" strokeWidth="6" strokeLinecap="round" transform="rotate(35 70 75)" />
      <circle cx="70" cy="75" r="4" fill="#0f172a" />
      <circle cx="150" cy="75" r="34" fill="#e2e8f0" stroke="#64748b" strokeWidth="3" />
      {[0, 90, 180, 270].map((a) => (
        <path key={a} d="M 150 75 Q 160 55 150 45" transform={`rotate(${a} 150 75)`} fill="none" stroke="#64748b" strokeWidth="6" strokeLinecap="round" />
      ))}
      <circle cx="150" cy="75" r="6" fill="#475569" />
      <circle cx="198" cy="34" r="6" fill="#ef4444" data-part="status" />
    </svg>
  );
}
