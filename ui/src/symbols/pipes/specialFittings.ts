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
  // Flat x, y lists of closed polygons: wide section, cone, narrow section; the sheen across them.
  sections: [number[], number[], number[]];
  sheen: number[];
  wide: number;
  narrow: number;
}

// Wide section over the left 40 %, cone from 40 % to 60 %, narrow section over the right 40 %.
export function reducerShape(w: number, h: number, s: number): ReducerShape {
  const cy = h / 2;
  const wide = 0.6 * h * s;
  const narrow = 0.4 * h * s;
  // The edge at k (1 the top, -1 the bottom) of each section.
  const a = (k: number) => cy - (k * wide) / 2;
  const b = (k: number) => cy - (k * narrow) / 2;
  const x1 = 0.4 * w;
  const x2 = 0.6 * w;
  return {
    sections: [
      [0, a(1), x1, a(1), x1, a(-1), 0, a(-1)],
      [x1, a(1), x2, b(1), x2, b(-1), x1, a(-1)],
      [x2, b(1), w, b(1), w, b(-1), x2, b(-1)],
    ],
    // A band over the upper half, from 0.7 to 0.3 of the half height.
    sheen: [0, a(0.7), x1, a(0.7), x2, b(0.7), w, b(0.7), w, b(0.3), x2, b(0.3), x1, a(0.3), 0, a(0.3)],
    wide,
    narrow,
  };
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
