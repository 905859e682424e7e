import { describe, expect, it } from 'vitest';

import { boundTag, bypassProps } from '../../../../src/symbols/pid/bypass';

describe('bypass attributes', () => {
  it.each([
    ['fan_sts', 'playState', true, { className: 'tv-pid-spin scada-bypass', 'data-ststag': 'fan_sts', 'data-bypass-action': 'playState', style: { animationPlayState: 'running' } }],
    ['fan_sts', 'playState', false, { className: 'tv-pid-spin scada-bypass', 'data-ststag': 'fan_sts', 'data-bypass-action': 'playState', style: { animationPlayState: 'paused' } }],
    ['fan_sts', 'visibility', false, { className: 'scada-bypass', 'data-ststag': 'fan_sts', 'data-bypass-action': 'visibility', style: { visibility: 'hidden' } }],
    // Without a status tag nothing is left for the runtime to switch.
    [undefined, 'visibility', false, { className: undefined, style: { visibility: 'hidden' } }],
    [undefined, 'playState', true, { className: 'tv-pid-spin', style: { animationPlayState: 'running' } }],
  ] as const)('tag %s, %s, on %s', (tag, action, on, want) => expect(bypassProps(tag, action, on, action === 'playState' ? 'tv-pid-spin' : '')).toEqual(want));

  it.each([
    [{ tags: { sts: 'a' } }, 'a'],
    [{ tags: { sts: '' } }, undefined],
    [{ tags: { sts: 3 } }, undefined],
    [{}, undefined],
  ])('bound sts of %j -> %s', (comp, want) => expect(boundTag(comp, 'sts')).toBe(want));
});
