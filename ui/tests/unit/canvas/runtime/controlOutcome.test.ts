import { describe, expect, it } from 'vitest';

import { controlOutcome } from '../../../../src/canvas/runtime/componentControl';
import { SwitchOverrides } from '../../../../src/canvas/runtime/switchOverrides';

describe('control outcome', () => {
  it.each<[string, unknown, string]>([
    ['written', Promise.resolve('written'), 'written'],
    ['refused (burst, approval cancelled, no address)', Promise.resolve('refused'), 'not-written'],
    ['failed', Promise.resolve('failed'), 'not-written'],
    ['no answer (a prompt, no handler)', undefined, 'not-written'],
    ['a plain value', 'written', 'written'],
    ['an error', () => Promise.reject(new Error('x')), 'not-written'],
  ])('%s', async (_name, answer, want) => {
    expect(await controlOutcome(typeof answer === 'function' ? answer() : answer)).toBe(want);
  });
});

describe('switch override against its shown tag', () => {
  it.each<[string, number, number, boolean]>([
    ['kept while the status still reads the old state', 1, 10_000, true],
    ['dropped once the status reports the expected value', 0, 10_000, false],
    ['dropped after 30 s', 1, 30_000, false],
  ])('%s', (_name, status, after, kept) => {
    const overrides = new SwitchOverrides();
    overrides.set('sw', 0, 'fb', 0);
    overrides.prune((id) => (id === 'fb' ? status : 0), after);
    expect(overrides.get('sw', 'fb') !== undefined).toBe(kept);
  });
});
