import { describe, expect, it } from 'vitest';

import { penColor, penGroup, pensFromModels, readPens, resolveModelTag, type Pen } from '../../../../src/screens/trend/trendPens';

const tags = { AI: { T1: { name: 'Temp', unit: '℃' } }, DI: { D1: { name: 'Door' } } };

describe('pens', () => {
  it.each([
    ['AO:x:y', { tagType: 'AO', key: 'x:y' }],
    ['D1', { tagType: 'DI', key: 'D1' }],
    ['Z9', { tagType: 'AI', key: 'Z9' }],
    [{ tagType: 'BV', tagKey: 'K' }, { tagType: 'BV', key: 'K' }],
    ['', null],
  ])('%j resolves to %j', (tag, out) => {
    expect(resolveModelTag(tag, tags)).toEqual(out);
  });

  it('colours by position modulo 10 after the existing pens', () => {
    let seed = 0;
    const random = () => ((seed = (seed * 9301 + 49297) % 233280) / 233280);
    const pens = pensFromModels([{ id: 'm', name: 'M', tags: ['T1', 'D1', 'X'], unit: 'kW' }], tags, 9, 2, random);
    expect(pens.map((p) => p.color)).toEqual([penColor(9), penColor(10), penColor(11)]);
    expect(penColor(10)).toBe('#0ea5e9');
    expect(pens[0]).toMatchObject({ key: 'T1', name: 'Temp', unit: '℃', tagType: 'AI', groupId: 2, visible: true });
    expect(pens[2]).toMatchObject({ key: 'X', name: 'X', unit: 'kW' });
    expect(pens[0]!.id).toMatch(/^[0-9a-z]{8}$/);
  });

  it('a pen without a group moves with the view', () => {
    const pen: Pen = { id: 'a', key: 'k', name: 'k', color: '#000', unit: '', visible: true, tagType: 'AI' };
    expect(penGroup(pen, 3, 2)).toBe(1);
    expect(penGroup(pen, 3, 4)).toBe(3);
    expect(penGroup({ ...pen, groupId: 1 }, 3, 4)).toBe(1);
    expect(penGroup({ ...pen, groupId: 3 }, 0, 1)).toBe(0);
  });

  it('unreadable stored pens give an empty list', () => {
    expect(readPens('x')).toEqual([]);
    expect(readPens([null, { key: 'k' }])).toHaveLength(1);
  });
});
