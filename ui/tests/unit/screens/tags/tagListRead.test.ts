import { describe, expect, it } from 'vitest';

import { listReply, mergeReply, type ListReply } from '../../../../src/api/tagListRead';
import type { TagAnswer } from '../../../../src/api/tags';

const before: TagAnswer = {
  AI: { t1: { id: 't1', value: 1 }, t2: { id: 't2', value: 2 } },
  DO: { d1: { id: 'd1', value: 0 } },
  DV: { v1: { id: 'v1', value: 1 } },
};

// The page holds what the worker handed over: the first list whole, then the merged changes.
// Each step's list as the page held it then: the groups change in place, so each is copied.
function handOver(lists: TagAnswer[]): { held: TagAnswer[]; replies: ListReply[]; records: TagAnswer[] } {
  let previous: TagAnswer | undefined;
  let page: TagAnswer = {};
  const held: TagAnswer[] = [];
  const records: TagAnswer[] = [];
  const replies: ListReply[] = [];
  lists.forEach((list, id) => {
    const { reply, held: kept } = listReply(id, previous, JSON.stringify(list));
    previous = kept;
    replies.push(reply);
    if (reply.type !== 'error') page = mergeReply(page, reply);
    held.push(page);
    records.push(Object.fromEntries(Object.entries(page).map(([group, r]) => [group, { ...r }])));
  });
  return { held, replies, records };
}

describe('the tag list read off the page thread', () => {
  it.each([
    ['a value changed', { ...before, AI: { ...before.AI, t2: { id: 't2', value: 3 } } }, ['DO', 'DV']],
    ['a tag added', { ...before, DO: { ...before.DO, d2: { id: 'd2', value: 1 } } }, ['AI', 'DV']],
    ['a tag removed', { ...before, AI: { t1: before.AI!.t1! } }, ['DO', 'DV']],
    ['a group emptied', { AI: before.AI!, DV: before.DV! }, ['AI', 'DV']],
    ['a group added', { ...before, AO: { a1: { id: 'a1', value: 5 } } }, ['AI', 'DO', 'DV']],
    ['one removed and one added in a group', { ...before, AI: { t1: before.AI!.t1!, t3: { id: 't3', value: 9 } } }, ['DO', 'DV']],
  ])('%s: the page ends with the new list and keeps every untouched record', (_name, after, untouched) => {
    const { held, replies, records } = handOver([before, after]);
    expect(replies.map((r) => r.type)).toEqual(['full', 'delta']);
    expect(held[1]).toEqual(after);
    expect(held[1]).not.toBe(held[0]);
    for (const group of untouched) expect(records[1]![group]).toEqual(records[0]![group]);
    for (const [group, kept] of Object.entries(after)) {
      for (const [key, record] of Object.entries(kept)) {
        if (JSON.stringify(record) === JSON.stringify(before[group]?.[key])) expect(held[1]![group]![key]).toBe(records[0]![group]![key]);
      }
    }
    // Only the change travels.
    expect(replies[1]!.payload.length).toBeLessThan(replies[0]!.payload.length);
  });

  it('an unchanged list hands over nothing and the page keeps the same object', () => {
    const { held, replies } = handOver([before, structuredClone(before), structuredClone(before)]);
    expect(replies.slice(1).map((r) => r.payload)).toEqual(['', '']);
    expect(held[2]).toBe(held[0]);
  });

  it('an empty answer is an empty list', () => {
    expect(listReply(1, undefined, '').reply).toEqual({ id: 1, type: 'full', payload: '{}' });
    expect(listReply(1, undefined, 'null').reply).toEqual({ id: 1, type: 'full', payload: '{}' });
  });
});
