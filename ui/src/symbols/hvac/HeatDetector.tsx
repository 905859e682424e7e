// A ceiling heat detector: in alarm its lamp blinks every 500 ms.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { heatDetectorLamp, isAlarm } from './hvacRules';
import { useBlink, useSvgIds } from './useHvacMotion';

export function HeatDetector({ inputs }: HtmlSymbolProps) {
  const ids = useSvgIds();
  const alarm = isAlarm(inputs);
  const phase = useBlink(alarm);
  return (
    <svg width="100%" height="100%" viewBox="0 0 60 60" style={{ display: 'block' }} data-alarm={alarm || undefined}>
      <defs>
        <radialGradient id={ids('body')} cx="0.4" cy="0.35">
          <stop offset="0" stopColor="#ffffff" />
          <stop offset="1" stopColor="#cbd5e1" />
        </radialGradient>
      </defs>
      <circle cx="30" cy="30" r="27" fill={`url(#${ids('body')})`} stroke="#64748b" strokeWidth="2" />
      <circle cx="30" cy="30" r="17" fill="none" stroke="#94a3b8" strokeWidth="1.5" />
      {[0, 60, 120, 180, 240, 300].map((a) => (
        <rect key={a} x="28.5" y="9" width="3" height="6" rx="1" fill="#94a3b8" transform={`rotate(${a} 30 30)`} />
      ))}
      <circle cx="30" cy="30" r="7" fill={heatDetectorLamp(alarm, phase)} stroke="#1e293b" strokeWidth="1" data-part="lamp" />
    </svg>
  );
}
