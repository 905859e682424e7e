// Logic and comparison, latches and edge detection.
import type { BlockContext } from '../blockContext';
import { kMachineEpsilon, on } from '../numeric';
import type { BlockTable } from './blockTable';

const two = (b: BlockContext) => [on(b.input('in1', 0)), on(b.input('in2', 0))] as const;

export const kLogicBlocks: BlockTable = [
  ['Constant', (b) => b.out('out', b.configNumber('value') ?? 0)],
  ['AND', (b) => b.outFlag('out', two(b)[0] && two(b)[1])],
  ['OR', (b) => b.outFlag('out', two(b)[0] || two(b)[1])],
  ['XOR', (b) => b.outFlag('out', two(b)[0] !== two(b)[1])],
  ['NAND', (b) => b.outFlag('out', !(two(b)[0] && two(b)[1]))],
  ['NOR', (b) => b.outFlag('out', !two(b)[0] && !two(b)[1])],
  // NaN is not equal to 0, so NOT of NaN is 0.
  ['NOT', (b) => b.outFlag('out', b.input('in1', 0) === 0)],
  [
    'CLOGC',
    (b) => {
      const count = ['in1', 'in2', 'in3', 'in4'].filter((pin) => on(b.input(pin, 0))).length;
      b.outFlag('out', count >= (b.configNumber('threshold') ?? 2));
    },
  ],
  [
    'Compare',
    (b) => {
      const a = b.input('in1', 0);
      const c = b.input('in2', 0);
      b.outFlag('gt', a > c);
      b.outFlag('eq', Math.abs(a - c) < kMachineEpsilon);
      b.outFlag('lt', a < c);
    },
  ],
  [
    'SR_Latch',
    (b) => {
      let q = b.stateNumber('q') ?? 0;
      if (on(b.input('set', 0))) q = 1;
      else if (on(b.input('reset', 0))) q = 0;
      b.out('Q', q);
      b.outFlag('Qn', q === 0);
      b.setNumber('q', q);
    },
  ],
  [
    'RisingEdge',
    (b) => {
      const nowOn = on(b.input('in1', 0));
      b.outFlag('out', nowOn && !b.stateFlag('lastIn'));
      b.setFlag('lastIn', nowOn);
    },
  ],
  [
    'FallingEdge',
    (b) => {
      const v = b.input('in1', 0);
      b.outFlag('out', v === 0 && b.stateFlag('lastIn'));
      b.setFlag('lastIn', on(v));
    },
  ],
  [
    'Trigger',
    (b) => {
      const cond = on(b.input('cond', 0));
      const value = b.input('value', 1);
      const rising = cond && !b.stateFlag('wasTrig');
      let held = b.stateNumber('trigOut') ?? 0;
      if (rising) held = value;
      const result = cond ? held : 0;
      b.setNumber('trigOut', result);
      b.setFlag('wasTrig', cond);
      b.out('out', result);
      b.outFlag('triggered', rising);
    },
  ],
  [
    'COV',
    (b) => {
      const v = b.input('in1', 0);
      const threshold = b.input('threshold', 1);
      let previous = b.stateNumber('prevVal');
      if (previous === undefined) {
        b.setNumber('prevVal', v);
        previous = v;
      }
      const changed = Math.abs(v - previous) >= Math.abs(threshold);
      if (changed) b.setNumber('prevVal', v);
      b.outFlag('changed', changed);
      b.out('value', v);
    },
  ],
];
