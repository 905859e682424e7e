import { describe, expect, it } from 'vitest';

import { animationActive, resolveTag } from '../../../../src/canvas/render/tagResolution';

const map = {
  AI: { x: { value: 'ai-x' }, 'AHU_BASE.OA_Temp': { value: 21.5 } },
  DI: { run: { value: 1 } },
  X: { 'AI.x': { value: 'id-with-dot' } },
};

describe('tag references', () => {
  it.each([
    ['run', 1],
    // An id holding a dot is found as it stands, in whichever group holds it.
    ['AHU_BASE.OA_Temp', 21.5],
    ['AI.x', 'id-with-dot'],
    // Otherwise "TYPE.id".
    ['DI.run', 1],
    ['AI.missing', undefined],
    ['a.b.c', undefined],
    ['missing', undefined],
  ])('%s', (ref, value) => {
    expect(resolveTag(ref, map)?.value).toBe(value);
  });

  it('reads TYPE.id when no group holds the id itself', () => {
    expect(resolveTag('AI.x', { AI: { x: { value: 7 } } })?.value).toBe(7);
  });
});

describe('animation conditions', () => {
  it.each([
    [5, '>', 3, true],
    [3, '>', 3, false],
    [2, '<', 3, true],
    [3, '>=', '3', true],
    [3, '<=', 2, false],
    [3, '==', 3, true],
    [3, '!=', 3, false],
    [0.5, undefined, undefined, true],
    [0, 'bogus', 5, false],
    [1, '>', 'abc', true],
  ])('%f %s %s is %s', (d, onState, onValue, active) => {
    expect(animationActive(d, onState, onValue)).toBe(active);
  });
});
