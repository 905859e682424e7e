// Timers, pulses and the time-of-day trigger. Start keys hold steady-clock milliseconds.
import type { BlockContext } from '../blockContext';
import { limit, on, saturateU32 } from '../numeric';
import type { BlockTable } from './blockTable';

function startOf(b: BlockContext, key: string, now: number): number {
  const start = b.stateNumber(key);
  if (start !== undefined) return start;
  b.setNumber(key, now);
  return now;
}

function pulsePhaseOn(now: number, start: number, period: number, duty: number): boolean {
  const p = period > 100 ? period : 100;
  return (now - start) % p < (p * limit(duty, 0, 100)) / 100;
}

export const kTimerBlocks: BlockTable = [
  [
    'Timer',
    (b) => {
      const enable = on(b.input('enable', 0));
      let delay = b.input('delay', 1);
      if (!(delay > 0)) delay = 0;
      if (!enable) {
        b.erase('startTime');
        b.out('out', 0);
        return;
      }
      const now = b.now();
      b.outFlag('out', now - startOf(b, 'startTime', now) >= delay * 1000);
    },
  ],
  [
    'Moment',
    (b) => {
      const trig = on(b.input('trigger', 0));
      const duration = b.input('duration', 500);
      const now = b.now();
      if (trig && !b.stateFlag('lastTrig')) b.setNumber('momentStart', now);
      b.setFlag('lastTrig', trig);
      const start = b.stateNumber('momentStart');
      if (start === undefined) {
        b.out('out', 0);
        return;
      }
      const d = duration > 50 ? duration : 50;
      if (now - start < d) {
        b.out('out', 1);
      } else {
        b.erase('momentStart');
        b.out('out', 0);
      }
    },
  ],
  [
    'Pulse',
    (b) => {
      const enable = on(b.input('enable', 0));
      const period = b.input('period', 1000);
      const duty = b.input('duty', 50);
      if (!enable) {
        b.erase('pulseStart');
        b.out('out', 0);
        return;
      }
      const now = b.now();
      b.outFlag('out', pulsePhaseOn(now, startOf(b, 'pulseStart', now), period, duty));
    },
  ],
  [
    'PWM',
    (b) => {
      const duty = b.input('duty', 50);
      const period = b.input('period', 1000);
      const now = b.now();
      b.outFlag('out', pulsePhaseOn(now, startOf(b, 'pwmStart', now), period, duty));
    },
  ],
  [
    'DutyCycle',
    (b) => {
      const enable = on(b.input('enable', 0));
      const onTime = b.input('onTime', 30) * 1000;
      const offTime = b.input('offTime', 30) * 1000;
      if (!enable) {
        b.erase('dcStart');
        b.out('out', 0);
        b.out('cycle', 0);
        return;
      }
      const now = b.now();
      const start = startOf(b, 'dcStart', now);
      // At most 1 s, or NaN, counts as 1 s.
      const onMs = onTime > 1000 ? onTime : 1000;
      const offMs = offTime > 1000 ? offTime : 1000;
      const cycle = onMs + offMs;
      const elapsed = now - start;
      b.outFlag('out', elapsed % cycle < onMs);
      b.out('cycle', Math.floor(elapsed / cycle));
    },
  ],
  [
    'Schedule',
    (b) => {
      const enable = b.input('enable', 1);
      const hour = b.input('hour', 8);
      const minute = b.input('minute', 0);
      if (enable === 0) {
        b.out('out', 0);
        return;
      }
      const local = b.localMinute();
      b.outFlag('out', local.hour === saturateU32(Math.trunc(hour)) && local.minute === saturateU32(Math.trunc(minute)));
    },
  ],
];
