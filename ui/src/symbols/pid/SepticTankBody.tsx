// The septic tank in its 350 x 252 view: two baffles, the green fill and a red glow from 90.
import { clampLevel, septicColour } from './pidRules';

export function SepticTankBody({ level, idOf }: { level: number; idOf: (name: string) => string }) {
  const body = { x: 10, y: 10, w: 330, h: 232 };
  const height = (body.h * clampLevel(level)) / 100;
  const alarm = level >= 90;
  return (
    <g className="tv-pid-glow" style={{ filter: alarm ? 'drop-shadow(0 0 12px rgba(239, 68, 68, 0.9))' : 'none' }} data-glow={alarm ? 'true' : 'false'}>
      <defs>
        <clipPath id={idOf('septic-body')}>
          <rect x={body.x} y={body.y} width={body.w} height={body.h} rx="10" />
        </clipPath>
      </defs>
      <rect x={body.x} y={body.y} width={body.w} height={body.h} rx="10" fill="#f1f5f9" stroke="#334155" strokeWidth="4" />
      <g clipPath={`url(#${idOf('septic-body')})`}>
        <rect className="tv-pid-level" data-part="water" x={body.x} y={body.y + body.h - height} width={body.w} height={height} fill={septicColour()} />
      </g>
      {[1, 2].map((i) => (
        <line key={i} x1={body.x + (body.w * i) / 3} x2={body.x + (body.w * i) / 3} y1={body.y + 24} y2={body.y + body.h} stroke="#334155" strokeWidth="4" />
      ))}
      <text x={body.x + body.w / 2} y={body.y + body.h / 2} textAnchor="middle" dominantBaseline="central" fontSize="30" fontWeight="800" fill="#14532d">
        {`${Math.round(level)}%`}
      </text>
    </g>
  );
}
