// The fire-water tank in its 580 x 300 view: the fill in the fire-tank colour, the level badge
// and the red glow when low.
import { clampLevel, fireBadge, fireTankColour } from './pidRules';

export interface FireTankBodyProps {
  level: number;
  idOf: (name: string) => string;
  // The room panel's badge: red when low, else blue.
  twoColourBadge?: boolean;
}

export function FireTankBody({ level, idOf, twoColourBadge = false }: FireTankBodyProps) {
  const shown = clampLevel(level);
  const body = { x: 20, y: 20, w: 540, h: 260 };
  const height = (body.h * shown) / 100;
  const badge = fireBadge(level, twoColourBadge);
  return (
    <g className="tv-pid-glow" style={{ filter: level <= 30 ? 'drop-shadow(0 0 12px rgba(239, 68, 68, 0.9))' : 'none' }} data-glow={level <= 30 ? 'true' : 'false'}>
      <defs>
        <clipPath id={idOf('fire-body')}>
          <rect x={body.x} y={body.y} width={body.w} height={body.h} rx="16" />
        </clipPath>
        <linearGradient id={idOf('fire-shell')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#f8fafc" />
          <stop offset="1" stopColor="#cbd5e1" />
        </linearGradient>
      </defs>
      <rect x={body.x} y={body.y} width={body.w} height={body.h} rx="16" fill={`url(#${idOf('fire-shell')})`} stroke="#7f1d1d" strokeWidth="4" />
      <g clipPath={`url(#${idOf('fire-body')})`}>
        <rect className="tv-pid-level" data-part="water" x={body.x} y={body.y + body.h - height} width={body.w} height={height} fill={fireTankColour(level, 0.7)} />
      </g>
      <rect x={body.x + body.w / 2 - 70} y={body.y + body.h / 2 - 24} width="140" height="48" rx="24" fill={badge.fill} stroke="#1e293b" strokeWidth="1.5" />
      <text data-part="badge" x={body.x + body.w / 2} y={body.y + body.h / 2} dominantBaseline="central" textAnchor="middle" fontSize="26" fontWeight="800" fill="#0f172a">
        {badge.text}
      </text>
    </g>
  );
}
