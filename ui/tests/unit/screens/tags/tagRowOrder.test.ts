import { describe, expect, it } from 'vitest';

import { tagsApi, type HttpRoads } from '../../../../src/api/tags';

import { buildRows, compareText, rowsOfKinds, sortRows, type TagRow } from '../../../../src/api/tagRecords/tagRows';

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

// A seeded source, so a failure repeats.
function texts(seed: number, count: number): string[] {
  let x = seed;
  const next = () => ((x = (x * 1103515245 + 12345) % 2 ** 31), x);
  const alphabet = ' !"#$%&\'()*+,-./0123456789:;<=>?@AZaz[\\]^_`{|}~09_-.';
  const out: string[] = [];
  for (let i = 0; i < count; i++) {
    let s = '';
    for (let n = next() % 9; n > 0; n--) s += alphabet[next() % alphabet.length];
    out.push(s);
  }
  return out;
}

describe('text order of the table', () => {
  it('orders printable ASCII exactly as the numeric, case-blind collator does', () => {
    const sample = [...texts(7, 600), 'analog_input_2', 'analog_input_10', 'analog_input10', 'Tag 9', 'tag 09', 'a-1', 'a_1', 'a.1', 'A', 'a', '007', '7', '', '1.10', '1.5'];
    const sign = (n: number) => Math.sign(n);
    const wrong: string[] = [];
    for (const a of sample) for (const b of sample.slice(0, 120)) if (sign(compareText(a, b)) !== sign(collator.compare(a, b))) wrong.push(`${JSON.stringify(a)} ${JSON.stringify(b)}`);
    expect(wrong.slice(0, 10)).toEqual([]);
  });

  it('sorts rows of mixed texts as the collator alone would, keeping ties in served order', () => {
    const keys = ['태그_10', 'tag_10', '태그_9', 'TAG_9', 'Ümlaut', 'umlaut_2', 'tag_9', 'x'];
    const rows = keys.map((key, i) => ({ key, name: String(i) }) as TagRow);
    const byCollator = [...rows].sort((a, b) => collator.compare(a.key, b.key)).map((r) => r.name);
    expect(sortRows(rows, { column: 'key', direction: 'asc' }).map((r) => r.name)).toEqual(byCollator);
    expect(sortRows(rows, { column: 'key', direction: 'desc' }).map((r) => r.name)).toEqual([...rows].sort((a, b) => -collator.compare(a.key, b.key)).map((r) => r.name));
  });
});

describe('rows out of one pass', () => {
  it('takes a node kinds from the rows of every group, group by group in the node order', () => {
    const answer = { VA: { v: { id: 'v' } }, AI: { a2: { id: 'a2' }, a1: { id: 'a1' } }, XX: { x: { id: 'x' } } };
    const all = buildRows(answer, Object.keys(answer));
    expect(rowsOfKinds(all, ['AI', 'BO', 'VA']).map((r) => r.key)).toEqual(buildRows(answer, ['AI', 'BO', 'VA']).map((r) => r.key));
  });

  it('the tag list read again from the same text is the same object, from another text a new one', async () => {
    const replies = ['{"AI":{"a":{"id":"a","value":"1"}}}', '{"AI":{"a":{"id":"a","value":"1"}}}', '{"AI":{"a":{"id":"a","value":"2"}}}', ''];
    const http = { get: async (_path: string, options?: { parse?: (text: string) => unknown }) => options!.parse!(replies.shift()!) } as unknown as HttpRoads;
    const api = tagsApi(http);
    const first = await api.list();
    const second = await api.list();
    const third = await api.list();
    expect(second).toBe(first);
    expect(third).not.toBe(first);
    expect([first.AI?.a?.value, third.AI?.a?.value]).toEqual(['1', '2']);
    expect(await api.list()).toEqual({});
  });
});
