// Closed-loop control.
import { fmax, fmin, limit, on } from '../numeric';
import type { BlockTable } from './blockTable';

export const kControlBlocks: BlockTable = [
  [
    'PID',
    (b) => {
      const sp = b.input('SP', 0);
      const pv = b.input('PV', 0);
      const kp = b.input('Kp', 1);
      const ki = b.input('Ki', 0);
      const kd = b.input('Kd', 0);
      const now = b.now();
      let dt = 1;
      const last = b.stateNumber('lastTime');
      if (last !== undefined) {
        dt = (now - last) / 1000;
        if (dt < 0.001) dt = 0.001; // never divide by a zero step
      }
      b.setNumber('lastTime', now);
      const err = sp - pv;
      const integral = limit((b.stateNumber('integral') ?? 0) + ki * (err * dt), -100, 100);
      const previous = b.stateNumber('prevError') ?? 0;
      b.out('CV', limit(kp * err + integral + kd * ((err - previous) / dt), 0, 100));
      b.out('err', err);
      b.setNumber('integral', integral);
      b.setNumber('prevError', err);
    },
  ],
  [
    'PRMOD',
    (b) => {
      const band = b.input('band', 10);
      const width = band > 0.01 ? band : 0.01;
      b.out('out', limit(((b.input('SP', 0) - b.input('PV', 0)) / width) * 100 + 50, 0, 100));
    },
  ],
  [
    'FBCTL',
    (b) => {
      const cmd = b.input('cmd', 0);
      const feedback = b.input('feedback', 0);
      const deadband = Math.abs(b.input('deadband', 1));
      const d = Math.abs(cmd - feedback);
      b.out('out', d > deadband ? cmd : feedback);
      b.outFlag('alarm', d > 3 * deadband);
    },
  ],
  [
    'SINCV',
    (b) => {
      const up = on(b.input('up', 0));
      const down = on(b.input('down', 0));
      const lo = b.input('min', 0);
      const hi = b.input('max', 100);
      let value = b.stateNumber('curVal') ?? lo;
      if (up && !b.stateFlag('lastUp')) value = fmin(value + 1, hi);
      if (down && !b.stateFlag('lastDn')) value = fmax(value - 1, lo);
      b.setFlag('lastUp', up);
      b.setFlag('lastDn', down);
      b.setNumber('curVal', value);
      b.out('out', value);
    },
  ],
  [
    'OnOff',
    (b) => {
      const pv = b.input('PV', 0);
      const sp = b.input('SP', 0);
      const d = Math.abs(b.input('diff', 1));
      let result = b.stateNumber('onOffState') ?? 0;
      if (pv > sp + d) result = 0;
      else if (pv < sp - d) result = 1;
      b.setNumber('onOffState', result);
      b.out('out', result);
    },
  ],
  [
    'FeedbackCtrl',
    (b) => {
      const cmd = on(b.input('cmd', 0));
      const fb = on(b.input('fb', 0));
      const timeout = b.input('timeout', 30);
      b.outFlag('out', cmd);
      if (cmd === fb) {
        b.erase('fbMismatchStart');
        b.out('alarm', 0);
        return;
      }
      const now = b.now();
      let start = now;
      const stored = b.stateNumber('fbMismatchStart');
      if (stored !== undefined) start = stored;
      else b.setNumber('fbMismatchStart', now);
      const t = timeout > 1 ? timeout : 1;
      b.outFlag('alarm', now - start > t * 1000);
    },
  ],
  [
    'Position',
    (b) => {
      const d = b.input('target', 0) - b.input('current', 0);
      const speed = b.input('speed', 1);
      const s = speed > 0.1 ? speed : 0.1;
      b.outFlag('open', d > s);
      b.outFlag('close', d < -s);
      b.outFlag('alarm', Math.abs(d) > 50);
    },
  ],
  [
    'Sync',
    (b) => {
      const master = b.input('master', 0);
      const slave = b.input('slave', 0);
      if (on(b.input('enable', 0))) {
        b.out('out', master);
        b.outFlag('synced', Math.abs(master - slave) < 0.1);
      } else {
        b.out('out', slave);
        b.out('synced', 0);
      }
    },
  ],
  [
    'DemandCtrl',
    (b) => {
      const target = b.input('target_kW', 100);
      const r = b.input('current_kW', 0) / (target > 1 ? target : 1);
      b.outFlag('shed', r > 1);
      b.out('level', limit(r * 100, 0, 100));
    },
  ],
];
