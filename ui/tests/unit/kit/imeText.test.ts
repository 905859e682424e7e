import { describe, expect, it } from 'vitest';

import { imeStep, type ImeEvent, type ImeState } from '../../../src/kit/imeText';

function run(events: readonly ImeEvent[], start = '') {
  let state: ImeState = { text: start, composing: false };
  const told: string[] = [];
  for (const e of events) {
    const next = imeStep(state, e);
    state = next.state;
    if (next.emit !== undefined) told.push(next.emit);
  }
  return { text: state.text, told };
}

describe('ImeSafeInput text', () => {
  it.each([
    ['plain typing passes every change', [{ kind: 'change', text: 'a' }, { kind: 'change', text: 'ab' }], 'ab', ['a', 'ab']],
    [
      'a Korean syllable is told once, when composed',
      [{ kind: 'compositionStart' }, { kind: 'change', text: 'ㅎ' }, { kind: 'change', text: '하' }, { kind: 'change', text: '한' }, { kind: 'compositionEnd', text: '한' }],
      '한',
      ['한'],
    ],
    ['an outside value during composition waits', [{ kind: 'compositionStart' }, { kind: 'change', text: '가' }, { kind: 'outside', value: 'X' }], '가', []],
    ['an outside value otherwise replaces the text', [{ kind: 'change', text: 'a' }, { kind: 'outside', value: 'X' }], 'X', ['a']],
    ['leaving the field passes a differing text', [{ kind: 'compositionStart' }, { kind: 'change', text: '가' }, { kind: 'blur', text: '가', value: '' }], '가', ['가']],
    ['leaving the field with the same text says nothing', [{ kind: 'blur', text: 'a', value: 'a' }], '', []],
  ] as const)('%s', (_name, events, text, told) => expect(run(events as readonly ImeEvent[])).toEqual({ text, told }));
});
