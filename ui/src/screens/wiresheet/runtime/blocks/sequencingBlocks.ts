// Staging and alternation of equipment.
import type { BlockContext } from '../blockContext';
import { fmax, limit, on, roundHalfAway, saturateU32 } from '../numeric';
import type { BlockTable } from './blockTable';

// More pumps than any plant room holds; the limit keeps a typo from building thousands of pins.
const kMaxPumps = 64;

const stageOutputs = (b: BlockContext, stage: number) => {
  for (let i = 1; i <= 4; i++) b.outFlag(`s${i}`, i <= stage);
};

function pumpAlternate(b: BlockContext) {
  const configured = b.configNumber('pumpCount');
  const n = configured === undefined ? 3 : Math.trunc(limit(configured, 0, kMaxPumps));
  const trigger = on(b.input('trigger', 0));
  const alterIn = on(b.input('alter', 0));
  let firstRunning = 0;
  for (let i = 1; i <= n; i++) if (on(b.input(`p${i}_status`, 0)) && firstRunning === 0) firstRunning = i;
  const alterRise = alterIn && !b.stateFlag('lastAlter');
  const triggerRise = trigger && !b.stateFlag('lastTrigger');
  b.setFlag('lastAlter', alterIn);
  b.setFlag('lastTrigger', trigger);
  if (n === 0) {
    b.out('active', 0);
    return;
  }
  let next = b.stateCount('nextPump') ?? 1;
  if (next < 1 || next > n) next = 1; // the count was lowered below the stored pump
  const commanded = (trigger && firstRunning === 0) || alterRise ? next : firstRunning;
  if (commanded !== 0 && (alterRise || triggerRise)) next = (commanded % n) + 1;
  b.setCount('nextPump', next);
  for (let i = 1; i <= n; i++) b.outFlag(`p${i}_cmd`, i === commanded);
  b.out('active', commanded);
}

export const kSequencingBlocks: BlockTable = [
  [
    'SeqOnOff',
    (b) => {
      const load = b.input('load', 0);
      const n = saturateU32(roundHalfAway(fmax(b.input('stages', 4), 1)));
      const d = fmax(b.input('diff', 10), 1);
      const step = 100 / n;
      let k = Math.min(b.stateCount('seqStage') ?? 0, 4294967295);
      if (load > step * k + d && k < n) k++;
      const lower = k > 0 ? k - 1 : 0;
      if (load < step * lower - d && k !== 0) k--;
      b.setCount('seqStage', k);
      stageOutputs(b, k);
    },
  ],
  [
    'SeqControl',
    (b) => {
      const start = on(b.input('start', 0));
      const stop = on(b.input('stop', 0));
      const stepTime = b.input('step_time', 5);
      const now = b.now();
      let step = b.stateNumber('seqStep') ?? 0;
      let running = b.stateFlag('seqRunning');
      if (stop) {
        b.erase('seqLastStep');
        step = 0;
        running = false;
      } else if (!running && start) {
        b.setNumber('seqLastStep', now);
        step = 1;
        running = true;
      }
      const last = b.stateNumber('seqLastStep');
      if (running && last !== undefined && step < 4) {
        const t = stepTime > 1 ? stepTime : 1;
        if (now - last >= t * 1000) {
          b.setNumber('seqLastStep', now);
          step += 1;
        }
      }
      b.setNumber('seqStep', step);
      b.setFlag('seqRunning', running);
      b.out('step', step);
      for (let i = 1; i <= 4; i++) b.outFlag(`s${i}`, step >= i);
    },
  ],
  [
    'SeqInverter',
    (b) => {
      const load = b.input('load', 0);
      const running = load > 66 ? 3 : load > 33 ? 2 : load > 5 ? 1 : 0;
      b.outFlag('inv1', running >= 1);
      b.outFlag('inv2', running >= 2);
      b.outFlag('inv3', running >= 3);
      b.out('Hz', running > 0 ? limit((load / running) * 0.6, 20, 60) : 0);
    },
  ],
  [
    'Alter',
    (b) => {
      const enabled = b.input('enable', 0) !== 0;
      const interval = b.input('interval', 24);
      const now = b.now();
      let start = b.stateNumber('alterStart') ?? now;
      let active = b.stateNumber('alterActive') ?? 1;
      if (enabled) {
        const hours = interval > 1 ? interval : 1;
        // Time while disabled counts, so a block enabled after a long pause switches at once.
        if (now - start >= hours * 3_600_000) {
          active = active === 1 ? 2 : 1;
          start = now;
        }
      }
      b.setNumber('alterStart', start);
      b.setNumber('alterActive', active);
      b.outFlag('cmd1', enabled && active === 1);
      b.outFlag('cmd2', enabled && active === 2);
      b.out('active', enabled ? active : 0);
    },
  ],
  ['PumpAlternate', pumpAlternate],
];
