// A supply or exhaust fan unit: five-blade impeller in a bolted casing, spinning one turn per
// 1.2 s while running, with its status dot and running-only arrows.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { boundTag, bypassProps } from './bypass';
import { useScopedIds } from './pidHooks';
import { fanRunning } from './pidRules';

export function VentUnitFan({ inputs, exhaust }: HtmlSymbolProps & { exhaust: boolean }) {
  const comp = inputs.comp as Record<string, unknown>;
  const ids = useScopedIds(exhaust ? 'vef' : 'vsf', comp.id);
  const stsTag = boundTag(comp, 'sts');
  const running = fanRunning(inputs.isEditMode, inputs.sts);
  const spin = bypassProps(stsTag, 'playState', running, 'tv-pid-spin', { animationDuration: '1.2s' });
  const extras = bypassProps(stsTag, 'visibility', running, '');
  const accent = exhaust ? '#ea580c' : '#2563eb';
  const arrow = exhaust ? 'M 236 70 L 264 90 L 236 110 Z' : 'M 16 70 L 44 90 L 16 110 Z';
  return (
    <svg width="100%" height="100%" viewBox="0 0 280 180" style={{ display: 'block' }} data-running={running ? 'true' : 'false'}>
      <defs>
        <radialGradient id={ids('casing')}>
          <stop offset="0" stopColor="#f1f5f9" />
          <stop offset="1" stopColor="#64748b" />
        </radialGradient>
      </defs>
      <rect x="50" y="14" width="180" height="152" rx="12" fill="#e2e8f0" stroke="#334155" strokeWidth="3" />
      <circle cx="140" cy="90" r="64" fill={`url(#${ids('casing')})`} stroke="#1e293b" strokeWidth="3" />
      {Array.from({ length: 12 }, (_, i) => i * 30).map((a) => (
        <circle key={a} cx="140" cy="32" r="3" fill="#334155" transform={`rotate(${a} 140 90)`} />
      ))}
      <g {...spin} data-part="impeller">
        {Array.from({ length: 5 }, (_, i) => i * 72).map((a) => (
          <path key={a} d="M 140 90 Q 128 62 140 40 Q 158 58 140 90 Z" fill={accent} stroke="#0f172a" strokeWidth="1.5" transform={`rotate(${a} 140 90)`} />
        ))}
        <circle cx="140" cy="90" r="10" fill="#1e293b" />
      </g>
      <g {...extras} data-part="running">
        <path d={arrow} fill={accent} opacity="0.8" />
      </g>
      <circle cx="214" cy="30" r="8" fill={running ? '#16a34a' : '#94a3b8'} stroke={running ? '#14532d' : '#64748b'} strokeWidth="2" data-part="status" />
      {inputs.effectiveLabel && (
        <text x="140" y="178" textAnchor="middle" fontSize="15" fontWeight="700" fill="#0f172a">
          {inputs.effectiveLabel}
        </text>
      )}
    </svg>
  );
}
