// The pieces palette icons are drawn from, on a 20 x 20 view box in the current text colour.
import type { ReactElement, ReactNode } from 'react';

export type IconArt = ReactNode;
export type IconTable = Readonly<Record<string, IconArt>>;

export const kIconViewBox = '0 0 20 20';

export function iconSvg(type: string, art: IconArt): ReactElement {
  return (
    <svg
      viewBox={kIconViewBox}
      fill="none"
      stroke="currentColor"
      strokeWidth={1.4}
      strokeLinecap="round"
      strokeLinejoin="round"
      data-icon={type}
      aria-hidden="true"
    >
      {art}
    </svg>
  );
}

export const path = (d: string, width?: number) => <path d={d} strokeWidth={width} />;
export const line = (x1: number, y1: number, x2: number, y2: number, width?: number) => <line x1={x1} y1={y1} x2={x2} y2={y2} strokeWidth={width} />;
export const circle = (cx: number, cy: number, r: number) => <circle cx={cx} cy={cy} r={r} />;
export const ellipse = (cx: number, cy: number, rx: number, ry: number) => <ellipse cx={cx} cy={cy} rx={rx} ry={ry} />;
export const rect = (x: number, y: number, w: number, h: number, r = 0) => <rect x={x} y={y} width={w} height={h} rx={r} />;
export const dot = (cx: number, cy: number, r = 1) => <circle cx={cx} cy={cy} r={r} fill="currentColor" stroke="none" />;
export const solid = (d: string) => <path d={d} fill="currentColor" stroke="none" />;
// A short caption inside an icon ("PLC", "M"): letters tell apart drawings that share a body.
export const glyph = (x: number, y: number, text: string, size = 5) => (
  <text x={x} y={y} fontSize={size} fontFamily="sans-serif" fontWeight={700} textAnchor="middle" fill="currentColor" stroke="none">
    {text}
  </text>
);

// Recurring marks.
export const waves = (y: number, x0 = 4, n = 4) => path(`M${x0} ${y} q1.5 -1.2 3 0` + ' t3 0'.repeat(n - 1));
// A flame about (cx, cy), about 7 high at scale 1, with its inner tongue; the stroke keeps
// its width at any scale.
const kFlame = 'M0 3.5 C-2.3 3.5 -3.2 1.8 -2.6 0 C-2.1 -1.4 -0.8 -2 -0.9 -3.8 C0.9 -2.9 1.4 -1.6 1.2 -0.6 C1.8 -1 2.1 -1.6 2.1 -2.2 C3.2 -0.8 3.4 1.2 2.6 2.3 C2 3.1 1.1 3.5 0 3.5Z';
const kFlameTongue = 'M0 3.5 C-1 3.5 -1.3 2.5 -0.9 1.7 C-0.6 1.1 0 0.8 0 0 C0.9 0.7 1.2 1.8 0.9 2.6 C0.7 3.2 0.4 3.5 0 3.5Z';
export const flame = (cx: number, cy: number, s = 1) => (
  <g transform={`translate(${cx} ${cy}) scale(${s})`}>
    <path d={kFlame} vectorEffect="non-scaling-stroke" />
    {s >= 0.9 ? <path d={kFlameTongue} vectorEffect="non-scaling-stroke" /> : null}
  </g>
);
export const bolt = (x: number, y: number) => path(`M${x + 1} ${y} l-2.5 4 h2.5 l-1.5 4 l4 -5 h-2.5 l1.5 -3z`);
export const arrowHead = (x: number, y: number, dir: 'up' | 'down' | 'left' | 'right', s = 2) => {
  const d = {
    up: `M${x - s} ${y + s} L${x} ${y} L${x + s} ${y + s}`,
    down: `M${x - s} ${y - s} L${x} ${y} L${x + s} ${y - s}`,
    left: `M${x + s} ${y - s} L${x} ${y} L${x + s} ${y + s}`,
    right: `M${x - s} ${y - s} L${x} ${y} L${x - s} ${y + s}`,
  }[dir];
  return path(d);
};
// Blades of a rotor about (cx, cy): n teardrops of radius r.
export function blades(cx: number, cy: number, r: number, n: number, turn = 0): IconArt {
  const out: ReactElement[] = [];
  for (let i = 0; i < n; i++) {
    const a = ((turn + (360 / n) * i) * Math.PI) / 180;
    const b = a + 0.7;
    const tip = (k: number, ang: number) => `${(cx + Math.cos(ang) * k).toFixed(2)} ${(cy + Math.sin(ang) * k).toFixed(2)}`;
    out.push(<path key={i} d={`M${cx} ${cy} Q${tip(r * 1.05, a - 0.2)} ${tip(r, a + 0.35)} Q${tip(r * 0.7, b)} ${cx} ${cy}z`} />);
  }
  return out;
}
// An isometric box: front-left face origin (x, y), width w, depth d (up-right), height h.
export function isoBox(x: number, y: number, w: number, d: number, h: number): IconArt {
  const dx = d * 0.87;
  const dy = d * 0.5;
  return path(`M${x} ${y} h${w} v${h} h${-w}z M${x} ${y} l${dx} ${-dy} h${w} l${-dx} ${dy} M${x + w + dx} ${y - dy} v${h} l${-dx} ${dy}`);
}
