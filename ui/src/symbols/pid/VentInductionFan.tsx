// A ceiling-hung induction fan: blue body and moving airflow lines while running.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { boundTag, bypassProps } from './bypass';
import { useScopedIds } from './pidHooks';
import { fanRunning } from './pidRules';

export function VentInductionFan({ inputs }: HtmlSymbolProps) {
  const comp = inputs.comp as Record<string, unknown>;
  const ids = useScopedIds('vif', comp.id);
  const stsTag = boundTag(comp, 'sts');
  const running = fanRunning(inputs.isEditMode, inputs.sts);
  const airflow = bypassProps(stsTag, 'visibility', running, '');
  const caption = inputs.effectiveLabel ?? 'IF';
  const stops = running ? ['#b0d0f0', '#4070a0'] : ['#d1d5db', '#9ca3af'];
  return (
    <svg width="100%" height="100%" viewBox="0 0 200 110" style={{ display: 'block' }} data-running={running ? 'true' : 'false'}>
      <defs>
        <linearGradient id={ids('body')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor={stops[0]} />
          <stop offset="1" stopColor={stops[1]} />
        </linearGradient>
      </defs>
      <rect x="40" y="0" width="6" height="26" fill="#64748b" />
      <rect x="114" y="0" width="6" height="26" fill="#64748b" />
      <rect x="20" y="24" width="120" height="44" rx="10" fill={`url(#${ids('body')})`} stroke="#334155" strokeWidth="2" data-part="body" />
      <circle cx="52" cy="46" r="14" fill="#1e293b" opacity="0.6" />
      <rect x="140" y="32" width="22" height="28" fill="#475569" />
      <g {...airflow} data-part="airflow">
        {[36, 46, 56].map((y, i) => (
          <line key={y} className="tv-pid-dash" x1="166" x2="196" y1={y} y2={y} stroke="#1d4ed8" strokeWidth="2.5" strokeDasharray="6 4" style={{ animationDuration: i === 1 ? '0.6s' : '0.5s' }} />
        ))}
      </g>
      <text x="80" y="96" textAnchor="middle" fontSize="15" fontWeight="700" fill="#0f172a">
        {caption}
      </text>
    </svg>
  );
}
