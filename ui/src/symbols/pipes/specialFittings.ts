// The two fittings that are not one stroked path: the reducer (a wide and a narrow section
// joined by a cone) and the bridge (a run hopping over a crossing pipe).
import { parseDecimal } from '../../polling/tagValues';

const n = (v: number) => String(Math.round(v * 1000) / 1000);

// The reducer's scale: its pipe size against the default thickness, 1 without one.
export function reducerScale(style: Record<string, unknown> | undefined, w: number, h: number): number {
  const size = parseDecimal(style?.pipeSize);
  const base = 0.3 * Math.min(w, h);
  return size !== undefined && size > 0 && base > 0 ? size / base : 1;
}

export interface ReducerShape {
  // Flat x, y lists of closed polygons.
  outline: number[];
  sheen: number[];
  wide: number;
  narrow: number;
}

// Wide section over the left 40 %, cone from 40 % to 60 %, narrow section over the right 40 %.
export function reducerShape(w: number, h: number, s: number): ReducerShape {
  const cy = h / 2;
  const wide = 0.6 * h * s;
  const narrow = 0.4 * h * s;
  const edge = (k: number) => {
    const a = (k * wide) / 2;
    const b = (k * narrow) / 2;
    return { a, b };
  };
  const band = (top: number, bottom: number) => {
    const t = edge(top);
    const u = edge(bottom);
    return [0, cy - t.a, 0.4 * w, cy - t.a, 0.6 * w, cy - t.b, w, cy - t.b, w, cy - u.b, 0.6 * w, cy - u.b, 0.4 * w, cy - u.a, 0, cy - u.a];
  };
  // The outline from the top edge (k = 1) to the bottom edge (k = -1); the sheen a band of the upper half.
  return { outline: band(1, -1), sheen: band(0.7, 0.3), wide, narrow };
}

export interface BridgeShape {
  radius: number;
  run: string;
  stubs: string;
}

export function bridgeShape(w: number, h: number, t: number): BridgeShape {
  const cx = w / 2;
  const cy = h / 2;
  const radius = Math.max(1.5 * t, 0.3 * Math.min(w, h));
  const top = cy - radius;
  // The crossing pipe shows above the hop and inside it, with a gap where the hop passes over.
  const gap = t;
  return {
    radius,
    run: `M 0 ${n(cy)} L ${n(cx - radius)} ${n(cy)} A ${n(radius)} ${n(radius)} 0 0 1 ${n(cx + radius)} ${n(cy)} L ${n(w)} ${n(cy)}`,
    stubs: `M ${n(cx)} 0 L ${n(cx)} ${n(Math.max(0, top - gap))} M ${n(cx)} ${n(Math.min(h, top + gap))} L ${n(cx)} ${n(h)}`,
  };
}
