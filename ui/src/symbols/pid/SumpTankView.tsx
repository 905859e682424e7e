// The pseudo-3-D sump pit: water with its hexagon pattern, two submersible pumps on guide rails
// and the four float switches.
import { useI18n } from '../../i18n/I18nProvider';
import { useScopedIds } from './pidHooks';
import { SumpPump } from './SumpPump';
import { kSumpBottom, sumpFloats, sumpSurfaceY, type SumpState } from './pidRules';

const kFloatKeys = { hh: 'pid.sump.floatHH', h: 'pid.sump.floatH', m: 'pid.sump.floatM', l: 'pid.sump.floatL' } as const;

export function SumpTankView({ state, componentId, caption = true }: { state: SumpState; componentId: unknown; caption?: boolean }) {
  const { t } = useI18n();
  const ids = useScopedIds('sump', componentId);
  const surface = sumpSurfaceY(state.level);
  const floats = sumpFloats(state);
  return (
    <svg width="100%" height="100%" viewBox="0 0 1100 760" style={{ display: 'block' }} data-level={state.level} data-surface={surface}>
      <defs>
        <linearGradient id={ids('water')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#60a5fa" stopOpacity="0.85" />
          <stop offset="1" stopColor="#1e3a8a" stopOpacity="0.95" />
        </linearGradient>
        <pattern id={ids('hex')} width="36" height="31" patternUnits="userSpaceOnUse">
          <path d="M 9 0 L 27 0 L 36 15.5 L 27 31 L 9 31 L 0 15.5 Z" fill="none" stroke="#bfdbfe" strokeOpacity="0.35" strokeWidth="1.5" />
        </pattern>
        <linearGradient id={ids('pump-on')} x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stopColor="#7f1d1d" />
          <stop offset="0.5" stopColor="#f87171" />
          <stop offset="1" stopColor="#991b1b" />
        </linearGradient>
        <linearGradient id={ids('pump-off')} x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stopColor="#1e3a8a" />
          <stop offset="0.5" stopColor="#93c5fd" />
          <stop offset="1" stopColor="#1e40af" />
        </linearGradient>
        <linearGradient id={ids('concrete')} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#d6d3d1" />
          <stop offset="1" stopColor="#78716c" />
        </linearGradient>
      </defs>
      <path d="M 120 150 L 200 100 L 1000 100 L 920 150 Z" fill="#a8a29e" />
      <path d="M 920 150 L 1000 100 L 1000 620 L 920 670 Z" fill="#78716c" />
      <rect x="120" y="150" width="800" height="520" fill={`url(#${ids('concrete')})`} stroke="#44403c" strokeWidth="6" />
      <rect x="150" y="150" width="740" height="490" fill="#e7e5e4" />
      <rect data-part="water" className="tv-pid-level" x="150" y={surface} width="740" height={Math.max(0, kSumpBottom + 20 - surface)} fill={`url(#${ids('water')})`} />
      <rect x="150" y={surface} width="740" height={Math.max(0, kSumpBottom + 20 - surface)} fill={`url(#${ids('hex')})`} />
      <line x1="150" x2="890" y1={surface} y2={surface} stroke="#dbeafe" strokeWidth="4" />
      <SumpPump x={380} running={state.pump1} index={1} idOf={ids} />
      <SumpPump x={620} running={state.pump2} index={2} idOf={ids} />
      <rect x="300" y="120" width="440" height="24" rx="6" fill="#334155" />
      {floats.map((f, i) => {
        const y = 230 + i * 100;
        return (
          <g key={f.key} data-part={`float-${f.key}`} data-lit={f.lit ? 'true' : 'false'}>
            <line x1="800" x2="800" y1="150" y2={y} stroke="#1e293b" strokeWidth="3" />
            <circle cx="800" cy={y} r="18" fill={f.lit ? (f.key === 'hh' ? '#ef4444' : '#22c55e') : '#94a3b8'} stroke="#0f172a" strokeWidth="3" />
            <text x="828" y={y + 6} fontSize="22" fontWeight="700" fill="#0f172a">
              {t(kFloatKeys[f.key])}
            </text>
          </g>
        );
      })}
      {caption && (
        <text x="520" y="730" textAnchor="middle" fontSize="40" fontWeight="800" fill={state.alarm ? '#dc2626' : '#0f172a'} letterSpacing="4">
          {t('pid.sump.caption')}
        </text>
      )}
    </svg>
  );
}
