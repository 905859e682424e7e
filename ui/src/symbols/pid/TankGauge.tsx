// A side gauge of the steel water tank: ticks 0 to 100 and a pointer at the level.
import { clampLevel, storageTankColour } from './pidRules';
import { kTankBody as kBody } from './tankGeometry';

export function TankGauge({ x, level, prefix }: { x: number; level: number; prefix: string }) {
  const y = kBody.y + kBody.h - (kBody.h * clampLevel(level)) / 100;
  return (
    <g data-part={`gauge-${prefix}`}>
      <rect x={x} y={kBody.y} width="14" height={kBody.h} rx="3" fill="#e2e8f0" stroke="#475569" />
      {[0, 25, 50, 75, 100].map((tick) => {
        const ty = kBody.y + kBody.h - (kBody.h * tick) / 100;
        return (
          <g key={tick}>
            <line x1={x} x2={x + 14} y1={ty} y2={ty} stroke="#475569" />
            <text x={x < kBody.x ? x - 4 : x + 18} y={ty + 4} fontSize="11" fill="#334155" textAnchor={x < kBody.x ? 'end' : 'start'}>
              {tick}
            </text>
          </g>
        );
      })}
      <path className="tv-pid-level" d={`M ${x - 6} ${y - 6} L ${x} ${y} L ${x - 6} ${y + 6} Z`} fill={storageTankColour(level, 1)} />
    </g>
  );
}
