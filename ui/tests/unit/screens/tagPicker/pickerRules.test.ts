import { describe, expect, it } from 'vitest';

import { tagsApi } from '../../../../src/api/tags';
import { ko } from '../../../../src/i18n/ko/index';
import { firstSelection, groupTags, middleScrollTop, searchTags, tagDetails, tagKindLabel } from '../../../../src/screens/tagPicker/rules/pickerTags';
import { quickKinds, quickTagBody, quickTagKey } from '../../../../src/screens/tagPicker/rules/quickTag';

const text = (key: string) => ko[key] ?? key;

// A random source that answers these values in turn, then keeps the last.
function sequence(...values: number[]): () => number {
  let i = 0;
  return () => values[Math.min(i++, values.length - 1)]!;
}

const kAnswer = {
  AI: { ai_1: { id: 'ai_1', name: 'Supply', value: '21.5', address: '30001' }, ai_2: { id: 'ai_2', name: 'Return' } },
  bo: { bo_1: { id: 'bo_1', name: 'Pump' } },
  VA: { keyed: { key: 'v_key', name: 'By key' }, bare: { name: 'By member' } },
  SV: {},
};

describe('groups and labels', () => {
  it('takes the id, else the key, else the member name; kinds filtered in upper case', () => {
    const groups = groupTags(kAnswer, ['ai', 'BO', 'va']);
    expect(groups.map((g) => [g.kind, g.tags.map((tag) => tag.id)])).toEqual([
      ['AI', ['ai_1', 'ai_2']],
      ['bo', ['bo_1']],
      ['VA', ['v_key', 'bare']],
    ]);
    expect(groupTags(kAnswer, []).map((g) => g.kind)).toEqual(['AI', 'bo', 'VA', 'SV']);
  });

  it.each([
    ['AI', '아날로그입력(AI)'],
    ['av', '아날로그가상(VA)'],
    ['BV', '디지털가상(VD)'],
    ['DV', '디지털가상(VD)'],
    ['SV', '텍스트가상(SV)'],
    ['BD', '디지털내장(BD)'],
    ['XQ', 'XQ'],
  ])('%s is labelled %s', (kind, want) => expect(tagKindLabel(kind, text)).toBe(want));

  it('searches name, id and kind without case', () => {
    const tags = groupTags(kAnswer).flatMap((g) => g.tags);
    expect(searchTags(tags, 'SUP').map((tag) => tag.id)).toEqual(['ai_1']);
    expect(searchTags(tags, 'v_K').map((tag) => tag.id)).toEqual(['v_key']);
    expect(searchTags(tags, 'Bo').map((tag) => tag.id)).toEqual(['bo_1']);
    expect(searchTags(tags, '  ').length).toBe(tags.length);
  });

  it('details list only the defined fields', () => {
    const [supply, ret] = groupTags(kAnswer)[0]!.tags;
    expect(tagDetails(supply!, text).map((l) => `${l.label}=${l.value}`)).toEqual(['NAME=Supply', 'ID=ai_1', 'TYPE=아날로그입력(AI)', 'VALUE=21.5', 'ADDRESS=30001']);
    expect(tagDetails(ret!, text).map((l) => l.label)).toEqual(['NAME', 'ID', 'TYPE']);
  });
});

describe('first selection', () => {
  const groups = groupTags(kAnswer);
  it.each([
    ['current tag by id', 'ai_2', ['BO'], { kind: 'AI', tagId: 'ai_2' }],
    ['current tag by name', 'Pump', [], { kind: 'bo', tagId: 'bo_1' }],
    ['an id wins over a name', 'bare', [], { kind: 'VA', tagId: 'bare' }],
    ['unknown current tag: the first listed default kind', 'gone', ['XX', 'BO', 'AI'], { kind: 'bo' }],
    ['no current tag, defaults without case', null, ['va'], { kind: 'VA' }],
    ['nothing to go by', undefined, undefined, {}],
  ] as const)('%s', (_, current, defaults, want) => expect(firstSelection(groups, current, defaults)).toEqual(want));

  it('puts the row in the middle, never above the top', () => {
    expect(middleScrollTop(20, 32, 320)).toBe(20 * 32 - 144);
    expect(middleScrollTop(1, 32, 320)).toBe(0);
  });
});

describe('quick virtual tag', () => {
  it.each([
    [[], ['VA', 'VD', 'SV']],
    [['AI', 'AO', 'AD'], ['VA']],
    [['bi', 'BO'], ['VD']],
    [['SV', 'VA'], ['VA', 'SV']],
    [['XX'], []],
  ])('filter %j offers %j', (filter, want) => expect(quickKinds(filter)).toEqual(want));

  it.each([
    ['a free first draw', ['v_ana_0001'], sequence(0.0042), 'v_ana_0042'],
    ['drawn again past taken keys', ['v_ana_0042', 'v_ana_0043'], sequence(0.0042, 0.00431, 0.5), 'v_ana_5000'],
    ['a source that keeps colliding ends at the lowest free number', ['v_ana_0042', 'v_ana_0000'], () => 0.0042, 'v_ana_0001'],
    ['the top of the range', [], () => 0.99999999, 'v_ana_9999'],
  ] as Array<[string, string[], () => number, string]>)('%s', (_, taken, random, want) => expect(quickTagKey('VA', new Set(taken), random)).toBe(want));

  it('gives no key when every number is taken, and other kinds use their own prefix', () => {
    const all = new Set(Array.from({ length: 10000 }, (_, n) => `v_dig_${String(n).padStart(4, '0')}`));
    expect(quickTagKey('VD', all, () => 0.5)).toBeNull();
    expect(quickTagKey('SV', all, () => 0.5)).toBe('v_str_5000');
  });

  it('builds the body with a trimmed name, the virtual address and "0" for no initial value', () => {
    expect(quickTagBody('VD', 'v_dig_0007', '  Lamp ', '')).toEqual({ key: 'v_dig_0007', name: 'Lamp', type: 'VD', address: 'VD:virtual', value: '0' });
    expect(quickTagBody('SV', 'v_str_0001', 'Text', 'hello').value).toBe('hello');
  });

  it('asks for the list with a stamp that defeats caches', async () => {
    const paths: string[] = [];
    const api = tagsApi({ get: async (p) => (paths.push(p), {}) as never, post: async () => ({}) as never, put: async () => ({}) as never, delete: async () => ({}) as never });
    await api.list(1234);
    await api.list();
    expect(paths).toEqual(['/tags?all=true&_t=1234', '/tags?all=true']);
  });
});
