// Number rules every block shares, as the back end's logic engine keeps them: a pin is on when
// it is not 0 (NaN counts as on), limits send NaN to the low end, and min/max skip a NaN operand.
export const kMachineEpsilon = 2.220446049250313e-16;

export const on = (v: number) => v !== 0;

export const fmin = (a: number, b: number) => (Number.isNaN(a) ? b : Number.isNaN(b) ? a : Math.min(a, b));
export const fmax = (a: number, b: number) => (Number.isNaN(a) ? b : Number.isNaN(b) ? a : Math.max(a, b));

export const limit = (v: number, lo: number, hi: number) => fmin(fmax(v, lo), hi);

// Nearest whole number, halves away from zero.
export const roundHalfAway = (v: number) => (v < 0 ? -Math.round(-v) : Math.round(v));

// Whole-number casts: NaN gives 0, values past the range the nearest limit.
export function saturate(v: number, lo: number, hi: number): number {
  if (Number.isNaN(v)) return 0;
  if (v >= hi) return hi;
  if (v <= lo) return lo;
  return Math.trunc(v);
}
export const saturateU32 = (v: number) => saturate(v, 0, 4294967295);
export const saturateI32 = (v: number) => saturate(v, -2147483648, 2147483647);
