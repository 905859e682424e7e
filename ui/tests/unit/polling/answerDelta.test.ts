import { describe, expect, it } from 'vitest';

import { diffAnswers, endHold, isEmptyDelta, TagListMerger } from '../../../src/polling/answerDelta';
import type { NestedTags, TagStore } from '../../../src/polling/tagValues';

const answer = (values: Record<string, string>, extra: NestedTags = {}): NestedTags => ({
  AI: Object.fromEntries(Object.entries(values).map(([id, value]) => [id, { id, value, quality: 'good' }])),
  ...extra,
});

describe('answer differences', () => {
  it('hand over only changed, new and removed records', () => {
    const before = answer({ a: '1.0', b: '2.0', c: '3.0' }, { BO: { p: { id: 'p', value: '1.0' } } });
    const after = answer({ a: '1.0', b: '2.5', d: '4.0' });
    const delta = diffAnswers(before, after);
    expect(delta.changed).toEqual({ AI: { b: { id: 'b', value: '2.5', quality: 'good' }, d: { id: 'd', value: '4.0', quality: 'good' } } });
    expect(delta.removed).toEqual({ AI: ['c'], BO: ['p'] });
    expect(isEmptyDelta(diffAnswers(after, answer({ a: '1.0', b: '2.5', d: '4.0' })))).toBe(true);
  });

  it('a field that appeared or vanished counts as a change', () => {
    const delta = diffAnswers({ AI: { a: { id: 'a', value: '1' } } }, { AI: { a: { id: 'a', value: '1', unit: 'm' } } });
    expect(Object.keys(delta.changed.AI ?? {})).toEqual(['a']);
  });
});

describe('the page merging the worker answers', () => {
  // Whatever arrives as deltas, the page ends with what one whole answer would have given it.
  it('deltas give the same list and maps as the whole answer', () => {
    const polls = [answer({ a: '1.0', b: '2.0' }), answer({ a: '1.5', b: '2.0', c: '9.0' }), answer({ a: '1.5', c: '8.0' })];
    const byDelta: TagStore = {};
    const merger = new TagListMerger();
    merger.acceptFull(byDelta, polls[0]!, 0);
    for (let i = 1; i < polls.length; i++) merger.acceptDelta(byDelta, diffAnswers(polls[i - 1]!, polls[i]!), i);
    const whole: TagStore = {};
    new TagListMerger().acceptFull(whole, polls[2]!, 0);
    expect(byDelta.nested).toEqual(whole.nested);
    // The flat maps keep tags that left the list, as before.
    expect(byDelta.values).toEqual({ a: 1.5, b: 2, c: 8 });
  });

  it('a held value shows until it expires, then the stored one returns without any change from the back end', () => {
    const store: TagStore = {};
    const merger = new TagListMerger();
    const first = answer({ a: '1.0', b: '2.0' });
    merger.acceptFull(store, first, 0);
    const unchanged = diffAnswers(first, answer({ a: '1.0', b: '2.0' }));

    // The write road's optimistic value: a lock and a copy of the record in the published list.
    store.locks = { a: { value: 50, expiresAt: 4000 } };
    store.nested!.AI!.a = { ...store.nested!.AI!.a, value: 50 };
    store.values!.a = 50;

    merger.acceptDelta(store, unchanged, 1000);
    expect([store.values!.a, store.nested!.AI!.a!.value]).toEqual([50, 50]);
    merger.acceptDelta(store, unchanged, 4001);
    expect([store.values!.a, store.nested!.AI!.a!.value]).toEqual([1, '1.0']);
    expect(store.locks).toEqual({});
  });

  // A refused write ends its hold at once, often before any answer came: the merger never saw it
  // held, and the back end's unchanged record brings no change to put the value back.
  it('a hold ended before any answer saw it shows the stored value again at the next answer', () => {
    const store: TagStore = {};
    const merger = new TagListMerger();
    const first = answer({ a: '1.0', b: '2.0' });
    merger.acceptFull(store, first, 0);
    const lock = { value: 50, expiresAt: 4000 };
    store.locks = { a: lock };
    store.nested!.AI!.a = { ...store.nested!.AI!.a, value: 50 };
    store.values!.a = 50;
    endHold(store, 'a', lock);

    merger.acceptDelta(store, diffAnswers(first, answer({ a: '1.0', b: '2.0' })), 100);
    expect([store.values!.a, store.nested!.AI!.a!.value]).toEqual([1, '1.0']);
    expect(store.locks).toEqual({});
    // A later write's own hold is not ended by an earlier one's end.
    const later = { value: 7, expiresAt: 4000 };
    store.locks = { a: later };
    endHold(store, 'a', lock);
    expect(store.locks.a).toBe(later);
  });

  it('each answer publishes a new list; unchanged groups keep their objects', () => {
    // Taken from the worker as structured clones, so nothing here shares objects with the page.
    const clone = structuredClone;
    const store: TagStore = {};
    const merger = new TagListMerger();
    const first = answer({ a: '1.0' }, { BO: { p: { id: 'p', value: '1.0' } } });
    const one = merger.acceptFull(store, clone(first), 0);
    const bo = one.BO;
    const two = merger.acceptDelta(store, clone(diffAnswers(first, answer({ a: '2.0' }, { BO: { p: { id: 'p', value: '1.0' } } }))), 1);
    expect(two).not.toBe(one);
    expect(two.BO).toBe(bo);
    expect(two.AI!.a!.value).toBe('2.0');
  });
});
