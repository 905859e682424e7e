// The heads of the arrow symbol: their size from style arrowHeadSize, their shape from
// arrowHeadStyle, aimed along the path's last (and, doubled, first) segment.
import type { Point } from '../../canvas/model/pipeGeometry';

export type HeadStyle = 'filled' | 'open' | 'diamond';

export function headFactor(size: unknown): number {
  if (size === 'small') return 1.5;
  if (size === 'large') return 5;
  return 3;
}

export function headStyle(style: unknown): HeadStyle {
  return style === 'open' || style === 'diamond' ? style : 'filled';
}

export interface ArrowHead {
  style: HeadStyle;
  // Flat x, y list: a closed polygon when filled or diamond, the open "V" otherwise.
  points: number[];
  closed: boolean;
}

// The M/L points of a path text; curves and arcs count by their end point.
export function pathPoints(d: string): Point[] {
  const points: Point[] = [];
  const tokens = d.match(/[a-zA-Z]|-?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?/g) ?? [];
  let numbers: number[] = [];
  const flush = () => {
    for (let i = 0; i + 1 < numbers.length; i += 2) points.push({ x: numbers[i]!, y: numbers[i + 1]! });
    numbers = [];
  };
  let command = '';
  for (const token of tokens) {
    if (/^[a-zA-Z]$/.test(token)) {
      flush();
      command = token.toUpperCase();
      continue;
    }
    if (command === 'M' || command === 'L') numbers.push(Number(token));
  }
  flush();
  return points;
}

// A head with its tip at `tip`, pointing away from `from`.
export function arrowHead(tip: Point, from: Point, lineWidth: number, size: unknown, style: unknown): ArrowHead | undefined {
  const dx = tip.x - from.x;
  const dy = tip.y - from.y;
  const length = Math.hypot(dx, dy);
  if (length === 0) return undefined;
  const ux = dx / length;
  const uy = dy / length;
  const factor = headFactor(size);
  const long = lineWidth * factor;
  const half = lineWidth * 0.65 * factor;
  const back = (k: number, side: number) => [tip.x - ux * long * k - uy * half * side, tip.y - uy * long * k + ux * half * side];
  const kind = headStyle(style);
  if (kind === 'diamond') return { style: kind, points: [tip.x, tip.y, ...back(1, 1), ...back(2, 0), ...back(1, -1)], closed: true };
  if (kind === 'open') return { style: kind, points: [...back(1, 1), tip.x, tip.y, ...back(1, -1)], closed: false };
  return { style: kind, points: [tip.x, tip.y, ...back(1, 1), ...back(1, -1)], closed: true };
}

// The end head, and with doubleArrow the start head, both pointing outwards.
export function arrowHeads(d: string, lineWidth: number, style: Record<string, unknown>): ArrowHead[] {
  const points = pathPoints(d);
  if (points.length < 2) return [];
  const heads = [arrowHead(points.at(-1)!, points.at(-2)!, lineWidth, style.arrowHeadSize, style.arrowHeadStyle)];
  if (style.doubleArrow === true) heads.push(arrowHead(points[0]!, points[1]!, lineWidth, style.arrowHeadSize, style.arrowHeadStyle));
  return heads.filter((h): h is ArrowHead => h !== undefined);
}
