import { describe, expect, it } from 'vitest';

import { entryShown, keypadPlacement, keepInside, openEntry, pressKey, type KeypadKey } from '../../../../src/symbols/controls/keypadRules';

function run(initial: string, keys: KeypadKey[], fresh = true): string {
  let entry = fresh ? openEntry(initial) : { text: initial, fresh: false };
  for (const key of keys) entry = pressKey(entry, key);
  return entry.text;
}

describe('keypad editing', () => {
  it.each<[string, string, KeypadKey[], string, boolean?]>([
    ['the first digit replaces the initial value', '12.5', ['7'], '7'],
    ['then "." appends', '12.5', ['7', '.'], '7.'],
    ['a second "." is ignored', '12.5', ['7', '.', '.'], '7.'],
    ['+/- prefixes a minus', '12.5', ['7', '.', '.', '+/-'], '-7.'],
    ['a first "." gives "0."', '12.5', ['.'], '0.'],
    ['a lone "0" is replaced by a digit', '0', ['5'], '5', false],
    ['"0" then "0" stays "0"', '0', ['0'], '0', false],
    ['digits append after the first', '', ['1', '2', '3'], '123'],
    ['+/- on empty gives "-"', '', ['+/-'], '-', false],
    ['+/- on "-" gives empty', '-', ['+/-'], '', false],
    ['+/- on "0" gives "-"', '0', ['+/-'], '-', false],
    ['+/- on "0." gives "-"', '0.', ['+/-'], '-', false],
    ['+/- removes a leading minus', '-12', ['+/-'], '12', false],
    ['BACK deletes the last character', '12.5', ['BACK'], '12.', false],
    ['BACK on empty stays empty', '', ['BACK'], '', false],
    ['BACK as the first key edits the initial value', '12.5', ['BACK', '1'], '12.1'],
    ['C clears', '12.5', ['C'], '', false],
    ['C then a digit', '12.5', ['C', '9'], '9'],
    ['"." on empty after C', '12.5', ['C', '.'], '.'],
    ['ENTER leaves the entry', '12.5', ['ENTER'], '12.5'],
  ])('%s', (_name, initial, keys, want, fresh) => {
    expect(run(initial, keys, fresh ?? true)).toBe(want);
  });

  it.each([
    ['', '0'],
    ['-', '-'],
    ['3.5', '3.5'],
  ])('display of %j is %j', (text, shown) => {
    expect(entryShown({ text, fresh: false })).toBe(shown);
  });
});

describe('keypad placement', () => {
  const win = { width: 1280, height: 800 };
  it.each([
    ['right of the anchor', { left: 100, top: 300, width: 100, height: 40 }, win, { left: 212, top: 80 }],
    ['left of it at the right edge', { left: 1100, top: 300, width: 150, height: 40 }, win, { left: 748, top: 80 }],
    ['centred when neither side fits', { left: 300, top: 300, width: 500, height: 40 }, { width: 1000, height: 800 }, { left: 330, top: 80 }],
    ['kept 12 px inside at the top', { left: 100, top: 10, width: 100, height: 40 }, win, { left: 212, top: 12 }],
    ['kept 12 px inside at the bottom', { left: 100, top: 760, width: 100, height: 30 }, win, { left: 212, top: 308 }],
    ['in a window smaller than the panel, at the margin', { left: 10, top: 10, width: 50, height: 20 }, { width: 300, height: 400 }, { left: 12, top: 12 }],
  ])('%s', (_name, anchor, window, want) => {
    expect(keypadPlacement(anchor, window)).toEqual(want);
  });

  it.each([
    [-50, -50, { left: 12, top: 12 }],
    [2000, 2000, { left: 928, top: 308 }],
    [400, 200, { left: 400, top: 200 }],
  ])('a drag to %d,%d stays inside', (left, top, want) => {
    expect(keepInside(left, top, win)).toEqual(want);
  });
});
