// How long a browser test waits for something before it calls it a hang. A wait ends on its event;
// the deadline only bounds a hang, so it is generous and grows on a smaller machine: the bound
// times TAVRIX_TEST_TIME_SCALE when that is set, otherwise times 8 / the CPUs this process may use
// (never below 1). The C++ tests' helper follows the same variable and rule.
import { availableParallelism } from 'node:os';

export function timeScale(env = process.env, cpus = availableParallelism()) {
  const given = Number(env.TAVRIX_TEST_TIME_SCALE);
  if (given > 0) return given;
  return Math.max(1, 8 / Math.max(1, cpus));
}

export const kTimeScale = timeScale();

// The bound of any one wait on an 8-core machine.
export const kHangMs = 30_000;

// A bound in milliseconds as this machine needs it.
export function deadline(ms = kHangMs) {
  return Math.round(ms * kTimeScale);
}
