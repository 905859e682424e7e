import { describe, expect, it } from 'vitest';

import { valueBoxEntry, valueBoxLook, valueBoxText, valueTextBox } from '../../../../src/symbols/foundation/valueBoxRules';

const noUnit = () => undefined;
const box = (style: Record<string, unknown> = {}, extra: Record<string, unknown> = {}) => ({ type: 'ValueBox', style, ...extra });

describe('value box text', () => {
  it.each([
    ['decimals 2', box({ decimals: 2 }), 3.14159, undefined, false, '3.14'],
    ['decimals empty counts as 1', box({ decimals: '' }), 3.14159, undefined, false, '3.1'],
    ['decimals absent counts as 1', box(), '21.55', undefined, false, '21.6'],
    ['style unit', box({ unit: '℃', decimals: 0 }), 20.4, undefined, false, '20 ℃'],
    ['record unit', box({}, { unit: 'kW' }), 5, undefined, false, '5.0 kW'],
    ['val2 wins over val', box(), 1, 2, false, '2.0'],
    ['no value', box({ unit: 'bar' }), undefined, undefined, false, '--- bar'],
    ['stale shows ERR without the unit', box({ unit: '℃', decimals: 2 }), 3.14159, undefined, true, 'ERR'],
    ['a text value stays as it is', box(), 'OPEN', undefined, false, 'OPEN'],
  ])('%s', (_, comp, val, val2, stale, text) => {
    expect(valueBoxText(comp, val, val2, stale, noUnit)).toBe(text);
  });

  it('the unit of the bound val tag comes last', () => {
    const comp = box({}, { tags: { val: 't1' } });
    expect(valueBoxText(comp, 7, undefined, false, (id) => (id === 't1' ? 'Pa' : undefined))).toBe('7.0 Pa');
  });
});

describe('value box look', () => {
  it.each([
    ['stale is red', box({ textColor: '#00ff00' }), 'dark', true, { colour: '#ef4444' }],
    ['dark turns black text white', box({ textColor: '#000000' }), 'dark', false, { colour: '#ffffff', outline: true }],
    ['dark turns slate text white', box({ textColor: '#1e293b' }), 'dark', false, { colour: '#ffffff' }],
    ['light keeps black text', box({ textColor: '#000000' }), 'light', false, { colour: '#000000', outline: false }],
    ['white text by default in cyber', box(), 'cyber', false, { colour: '#ffffff', outline: false }],
    ['black text by default in light', box(), 'light', false, { colour: '#000000' }],
    ['a background gets the rounded outline', box({ backgroundColor: '#123456' }), 'light', false, { background: '#123456', outline: true }],
    ['transparent is no background', box({ backgroundColor: 'transparent' }), 'light', false, { background: undefined, outline: false }],
    ['dark with a light background', box({ backgroundColor: '#F1F5F9' }), 'dark', false, { outline: true }],
    ['defaults', box(), 'light', false, { size: 20, family: "'Inter', monospace", bold: true, align: 'center' }],
    ['weight 400 is not bold', box({ fontWeight: 400, textAlign: 'right' }), 'light', false, { bold: false, align: 'right' }],
  ])('%s', (_, comp, theme, stale, wanted) => {
    expect(valueBoxLook(comp, theme, stale)).toMatchObject(wanted);
  });

  it.each([
    [100, 50, 'center', { x: 0, width: 100 }],
    [100, 120, 'center', { x: -20, width: 140 }],
    [100, 120, 'left', { x: 0, width: 140 }],
    [100, 120, 'right', { x: -40, width: 140 }],
  ] as const)('box %d, text %d, %s', (w, tw, align, wanted) => {
    expect(valueTextBox(w, tw, align)).toEqual(wanted);
  });

  it('registers the val tag, else lvl, with unit, decimals, expression and scale', () => {
    expect(valueBoxEntry(box({ decimals: 2, expression: 'x*2', valueScale: 10 }, { tags: { val: 'a', lvl: 'b' } }), 'kW')).toEqual({ tagId: 'a', unitStr: 'kW', decimals: 2, expression: 'x*2', valueScale: 10 });
    expect(valueBoxEntry(box({}, { tags: { lvl: 'b' } }), undefined)).toMatchObject({ tagId: 'b', decimals: 1 });
    expect(valueBoxEntry(box({}, { tags: { val: ' ' } }), undefined)).toBeUndefined();
  });
});
