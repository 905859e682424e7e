// A direct-drive fan: its rotor's rate ramps towards the fan speed's rate (up 80, down 50 turns a
// minute per second) and turns by that rate on each animation frame; airflow lines run while it does.
import { useEffect, useRef, useState, type CSSProperties } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useAnimationTick } from '../foundation/useAnimationTick';
import { fanSpeed, rampRotorRate, recordColour, rotorTargetRate, rotorTurn } from './hvacRules';
import { useSvgIds } from './useHvacMotion';

const kCentre = { x: 140, y: 125 };

export function DirectCoupledFan2D({ inputs }: HtmlSymbolProps) {
  const ids = useSvgIds();
  const speed = inputs.isEditMode ? 0 : fanSpeed(inputs);
  const running = speed > 0;
  const target = rotorTargetRate(running, speed);
  const colour = recordColour(inputs.comp, '#1e293b', true);
  const rotor = useRef<SVGGElement>(null);
  const motion = useRef({ rate: 0, angle: 0, at: undefined as number | undefined });
  const [moving, setMoving] = useState(target > 0);
  useEffect(() => {
    if (target > 0) setMoving(true);
  }, [target]);
  useAnimationTick(moving, () => {
    const m = motion.current;
    const now = performance.now();
    const seconds = m.at === undefined ? 0 : Math.min(0.25, (now - m.at) / 1000);
    m.at = now;
    m.rate = rampRotorRate(m.rate, target, seconds);
    m.angle = (m.angle + rotorTurn(m.rate, seconds)) % 360;
    rotor.current?.setAttribute('transform', `rotate(${m.angle} ${kCentre.x} ${kCentre.y})`);
    if (m.rate === 0 && target === 0) {
      m.at = undefined;
      setMoving(false);
    }
  });
  const blades = Array.from({ length: 6 }, (_, i) => i * 60);
  return (
    <svg width="100%" height="100%" viewBox="0 0 280 250" style={{ display: 'block' }} data-running={running || undefined}>
      <defs>
        <radialGradient id={ids('ring')}>
          <stop offset="0.7" stopColor="#0f172a" />
          <stop offset="1" stopColor="#334155" />
        </radialGradient>
      </defs>
      <rect x="20" y="15" width="240" height="220" rx="14" fill={colour} stroke="#020617" strokeWidth="4" />
      <circle cx={kCentre.x} cy={kCentre.y} r="92" fill={`url(#${ids('ring')})`} stroke="#64748b" strokeWidth="4" />
      <g ref={rotor} data-part="rotor">
        {blades.map((a) => (
          <path key={a} d="M 140 125 C 150 95 170 60 150 40 C 132 60 128 95 140 125 Z" transform={`rotate(${a} 140 125)`} fill="#94a3b8" stroke="#334155" strokeWidth="2" />
        ))}
        <circle cx={kCentre.x} cy={kCentre.y} r="22" fill="#475569" stroke="#cbd5e1" strokeWidth="3" />
      </g>
      <circle cx={kCentre.x} cy={kCentre.y} r="8" fill="#e2e8f0" />
      {running &&
        [60, 105, 150, 195].map((y) => (
          <line key={y} x1="4" y1={y} x2="276" y2={y} stroke="#7dd3fc" strokeWidth="3" strokeDasharray="14 26" strokeOpacity="0.8" className="tv-hvac-flow" style={{ '--tv-hvac-period': '0.8s' } as CSSProperties} />
        ))}
    </svg>
  );
}
