// Arithmetic, mathematics and scaling, selection and bit coding.
import type { BlockContext } from '../blockContext';
import { fmax, fmin, kMachineEpsilon, limit, on, roundHalfAway, saturateI32 } from '../numeric';
import type { BlockTable } from './blockTable';

// Log10 and Ln never see 0 or less: the input is raised to this floor (NaN takes it too).
const kLogFloor = 0.00001;
const logArgument = (v: number) => (v >= kLogFloor ? v : kLogFloor);
const kTwo63 = 9223372036854775808;
const saturateI64 = (v: number): bigint =>
  Number.isNaN(v) ? 0n : v >= kTwo63 ? 2n ** 63n - 1n : v <= -kTwo63 ? -(2n ** 63n) : BigInt(Math.trunc(v));
const radians = (degrees: number) => (degrees * Math.PI) / 180;
const unary = (f: (v: number) => number, fallback = 0) => (b: BlockContext) => b.out('out', f(b.input('in1', fallback)));

function randomBlock(b: BlockContext) {
  const lo = b.input('min', 0);
  const hi = b.input('max', 100);
  const interval = b.input('interval', 1);
  const periodMs = (interval > 0.1 ? interval : 0.1) * 1000;
  const now = b.now();
  const last = b.stateNumber('lastUpdate');
  let value = b.stateNumber('curVal') ?? lo;
  // A block without a stored draw time draws at once.
  if (last === undefined || now - last >= periodMs) {
    const wall = b.wallNow();
    const seed = Number.isNaN(wall) || wall <= 0 ? 0n : wall >= 2 * kTwo63 ? 2n ** 64n - 1n : BigInt(Math.trunc(wall));
    const x = BigInt.asUintN(64, seed * 1103515245n + 12345n);
    value = lo + (Number(x % 10000n) / 10000) * (hi - lo);
    b.setNumber('lastUpdate', now);
    b.setNumber('curVal', value);
  }
  b.out('out', value);
}

export const kArithmeticBlocks: BlockTable = [
  ['Add', (b) => b.out('out', b.input('in1', 0) + b.input('in2', 0))],
  ['Subtract', (b) => b.out('out', b.input('in1', 0) - b.input('in2', 0))],
  ['Multiply', (b) => b.out('out', b.input('in1', 1) * b.input('in2', 1))],
  [
    'Divide',
    (b) => {
      const divisor = b.input('in2', 1);
      b.out('out', Math.abs(divisor) > kMachineEpsilon ? b.input('in1', 0) / divisor : 0);
    },
  ],
  ['Abs', unary(Math.abs)],
  ['Square', unary((v) => v * v)],
  ['Min', (b) => b.out('out', fmin(b.input('in1', 0), b.input('in2', 0)))],
  ['Max', (b) => b.out('out', fmax(b.input('in1', 0), b.input('in2', 0)))],
  ['Average', (b) => b.out('out', (b.input('in1', 0) + b.input('in2', 0) + b.input('in3', 0) + b.input('in4', 0)) * 0.25)],
  [
    'Accumulator',
    (b) => {
      const v = b.input('in1', 0);
      const enable = on(b.input('enable', 1));
      const reset = on(b.input('reset', 0));
      const acc = b.stateNumber('acc') ?? 0;
      const result = reset ? 0 : enable ? acc + v : acc;
      b.setNumber('acc', result);
      b.out('out', result);
    },
  ],
  ['Random', randomBlock],
  ['Sin', unary((v) => Math.sin(radians(v)))],
  ['Cos', unary((v) => Math.cos(radians(v)))],
  ['Tan', unary((v) => Math.tan(radians(v)))],
  ['Log10', unary((v) => Math.log10(logArgument(v)), 1)],
  ['Ln', unary((v) => Math.log(logArgument(v)), 1)],
  [
    'CalcPoly',
    (b) => {
      const x = b.input('x', 0);
      b.out('out', x * (x * b.input('a', 0)) + x * b.input('b', 1) + b.input('c', 0));
    },
  ],
  [
    'LinearSeg',
    (b) => {
      const v = b.input('in1', 0);
      const x1 = b.input('x1', 0);
      const y1 = b.input('y1', 0);
      const x2 = b.input('x2', 100);
      const y2 = b.input('y2', 100);
      b.out('out', v <= x1 ? y1 : v >= x2 ? y2 : y1 + ((v - x1) / (x2 - x1)) * (y2 - y1));
    },
  ],
  [
    'SPAN',
    (b) => {
      const v = b.input('in1', 0);
      const inLow = b.input('inLow', 0);
      const inHigh = b.input('inHigh', 100);
      const outLow = b.input('outLow', 0);
      const outHigh = b.input('outHigh', 100);
      b.out('out', inHigh === inLow ? outLow : outLow + (outHigh - outLow) * ((v - inLow) / (inHigh - inLow)));
    },
  ],
  [
    'POUT',
    (b) => {
      const v = b.input('in1', 0);
      const lo = b.input('min', 0);
      const hi = b.input('max', 100);
      b.out('out', hi === lo ? 0 : limit((100 * (v - lo)) / (hi - lo), 0, 100));
    },
  ],
  ['Switch', (b) => b.out('out', on(b.input('cond', 0)) ? b.input('true', 0) : b.input('false', 0))],
  // NaN selects in2.
  ['Select', (b) => b.out('out', b.input('sel', 0) === 0 ? b.input('in1', 0) : b.input('in2', 0))],
  [
    'MUX',
    (b) => {
      const n = saturateI32(roundHalfAway(b.input('sel', 0)));
      b.out('out', b.input(n >= 0 && n <= 3 ? `ch${n}` : 'ch0', 0));
    },
  ],
  [
    'Encoder',
    (b) => {
      let v = 0;
      ['b0', 'b1', 'b2', 'b3'].forEach((pin, i) => {
        if (on(b.input(pin, 0))) v += 2 ** i;
      });
      b.out('out', v);
    },
  ],
  [
    'Decoder',
    (b) => {
      const v = b.input('in1', 0);
      // Two's complement of the rounded number: -1 sets every bit; NaN is 0.
      const n = BigInt.asUintN(64, saturateI64(roundHalfAway(v)));
      ['b0', 'b1', 'b2', 'b3'].forEach((pin, i) => b.outFlag(pin, ((n >> BigInt(i)) & 1n) === 1n));
    },
  ],
  ['Link', unary((v) => v)],
];
