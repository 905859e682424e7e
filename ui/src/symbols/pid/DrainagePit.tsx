// A compact sump pit on the canvas: concrete box, waving water, the pump with its spinning
// impeller and, in alarm, red walls and the pulsing HI badge.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { boundTag, bypassProps } from './bypass';
import { useScopedIds } from './pidHooks';
import { isOne } from './pidRules';

export function DrainagePit({ inputs }: HtmlSymbolProps) {
  const comp = inputs.comp as Record<string, unknown>;
  const ids = useScopedIds('pit', comp.id);
  const alarmTag = boundTag(comp, 'alarm');
  const alarm = alarmTag !== undefined && isOne(inputs.getVal(String(comp.type ?? 'DrainagePit'), alarmTag));
  const stsTag = comp.usePumpSts === true ? boundTag(comp, 'sts') : undefined;
  const running = stsTag !== undefined && isOne(inputs.sts);
  const spin = bypassProps(stsTag, 'playState', running, 'tv-pid-spin', { animationDuration: '1.2s' });
  const water = 40 + (90 * (100 - 45)) / 100;
  const caption = inputs.effectiveLabel ?? (typeof comp.label === 'string' && comp.label !== '' ? comp.label : 'PIT');
  return (
    <svg width="100%" height="100%" viewBox="0 0 180 150" style={{ display: 'block' }} data-alarm={alarm ? 'true' : 'false'} data-running={running ? 'true' : 'false'}>
      <defs>
        <clipPath id={ids('inside')}>
          <rect x="24" y="40" width="132" height="90" />
        </clipPath>
        <linearGradient id={ids('water')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#7dd3fc" />
          <stop offset="1" stopColor="#1d4ed8" />
        </linearGradient>
      </defs>
      <rect x="14" y="30" width="152" height="110" rx="4" fill={alarm ? '#fecaca' : '#d6d3d1'} stroke={alarm ? '#dc2626' : '#57534e'} strokeWidth="4" />
      <rect x="24" y="40" width="132" height="90" fill="#f5f5f4" />
      <g clipPath={`url(#${ids('inside')})`}>
        <g className="tv-pid-wave">
          <path d={`M 0 ${water} q 15 -6 30 0 t 30 0 t 30 0 t 30 0 t 30 0 t 30 0 t 30 0 V 140 H 0 Z`} transform="translate(24 0)" fill={`url(#${ids('water')})`} opacity="0.85" />
        </g>
      </g>
      <rect x="84" y="22" width="12" height="70" fill="#475569" />
      <rect x="66" y="90" width="48" height="34" rx="8" fill={running ? '#f97316' : '#7dd3fc'} stroke="#1e293b" strokeWidth="2" data-part="pump" />
      <g {...spin} data-part="impeller">
        {[0, 120, 240].map((a) => (
          <path key={a} d="M 90 107 L 90 96 Q 96 100 90 107" transform={`rotate(${a} 90 107)`} fill="#1e293b" />
        ))}
        <circle cx="90" cy="107" r="3" fill="#1e293b" />
      </g>
      <circle cx="104" cy="98" r="4" fill={running ? '#22c55e' : '#94a3b8'} data-part="indicator" />
      {alarm && (
        <g className="tv-pid-pulse" data-part="hi">
          <rect x="128" y="4" width="40" height="22" rx="6" fill="#dc2626" />
          <text x="148" y="19" textAnchor="middle" fontSize="13" fontWeight="800" fill="#fff">
            HI
          </text>
        </g>
      )}
      <text x="14" y="20" fontSize="14" fontWeight="700" fill="#0f172a">
        {caption}
      </text>
    </svg>
  );
}
