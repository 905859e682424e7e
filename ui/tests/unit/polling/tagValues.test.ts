import { describe, expect, it } from 'vitest';

import { pollInterval } from '../../../src/polling/pollInterval';
import { applyControlLocks, applyValueRule, normalizeValue, updateTagStore, type NestedTags, type TagStore } from '../../../src/polling/tagValues';

describe('value rule', () => {
  const cases: Array<[string, Record<string, unknown>, unknown]> = [
    ['scale 1 keeps the text as polled', { value: '21.456', scale: 1 }, '21.456'],
    ['two decimals of a register stay', { value: '21.50' }, '21.50'],
    ['small values keep their digits', { value: '0.047' }, '0.047'],
    ['scale 10 without expression', { value: '21.456', scale: 10 }, '214.56'],
    ['scale 10 with expression', { value: '21.456', scale: 10, read_expr: 'x*2' }, '21.456'],
    ['empty expression counts as none', { value: '2', scale: '10', read_expr: '' }, '20'],
    ['a fraction scale leaves no binary noise', { value: '3', scale: 0.1 }, '0.3'],
    ['integer text stays', { value: '1' }, '1'],
    ['number value', { value: 3.25, scale: 2 }, '6.5'],
    ['unscaled number stays a number', { value: 3.14159 }, 3.14159],
    ['negative', { value: '-0.04' }, '-0.04'],
    ['text stays', { value: 'ON', scale: 10 }, 'ON'],
    ['empty text stays', { value: '' }, ''],
    ['partly numeric text stays', { value: '12abc' }, '12abc'],
    ['unparseable scale is ignored', { value: '5', scale: 'x' }, '5'],
    ['absent value stays absent', { scale: 10 }, undefined],
  ];
  it.each(cases)('%s', (_name, record, want) => {
    const tags: NestedTags = { modbus: { t1: { id: 't1', ...record } } };
    expect(applyValueRule(tags).modbus!.t1!.value).toEqual(want);
  });
});

describe('store normalisation', () => {
  it.each([
    ['21.5', 21.5],
    [true, 1],
    [false, 0],
    ['', 0],
    ['   ', 0],
    ['ON', 'ON'],
    [7, 7],
    [null, undefined],
    [undefined, undefined],
  ])('%j becomes %j', (value, want) => expect(normalizeValue(value)).toEqual(want));

  it('keys by id, then key, then the key in the group; keeps vanished tags', () => {
    const store: TagStore = { values: { gone: 4 } };
    const answer: NestedTags = {
      modbus: { a: { id: 'A1', value: '1.0', quality: 'good' }, b: { key: 'B1', value: 'ON' }, c: { value: '' }, d: { id: 'D', value: null } },
    };
    updateTagStore(store, answer);
    expect(store.values).toEqual({ gone: 4, A1: 1, B1: 'ON', c: 0 });
    expect(store.qualities).toEqual({ A1: 'good' });
    expect(store.nested).toBe(answer);
  });
});

describe('lock overlay', () => {
  const now = 1_000_000;
  it('a live lock hides the polled value; an expired one is removed and shows it', () => {
    const locks = { live: { value: 42, expiresAt: now + 1000 }, old: { value: 7, expiresAt: now - 1 } };
    const tags: NestedTags = { g: { x: { id: 'live', value: '1.0' }, y: { id: 'old', value: '2.0' } } };
    applyControlLocks(tags, locks, now);
    expect(tags.g!.x!.value).toBe(42);
    expect(tags.g!.y!.value).toBe('2.0');
    expect(Object.keys(locks)).toEqual(['live']);
  });
  it('a lock entered 3 s ago with a 4 s lifetime holds, and is gone after expiry', () => {
    const entered = now - 3000;
    const locks = { t: { value: '50', expiresAt: entered + 4000 } };
    const first: NestedTags = { g: { t: { value: '10.0' } } };
    applyControlLocks(first, locks, now);
    expect(first.g!.t!.value).toBe('50');
    const later: NestedTags = { g: { t: { value: '10.0' } } };
    applyControlLocks(later, locks, entered + 4001);
    expect(later.g!.t!.value).toBe('10.0');
    expect(locks).toEqual({});
  });
});

describe('poll period', () => {
  it.each([
    ['tcp', { tcpConfig: [{ interval: 500 }] }, 2000],
    ['tcp', { tcpConfig: [{ interval: '5000' }] }, 5000],
    ['tcp', { tcpConfig: { interval: 'fast' } }, 2000],
    ['tcp', { tcpConfig: [] }, 2000],
    ['bacnet_ip', { bacnetIpConfig: { interval: 3000 }, rtuConfig: { interval: 9000 } }, 3000],
    ['serial', { rtuConfig: { interval: 2500 } }, 2500],
    ['', { rtuConfig: { interval: 4000 } }, 4000],
  ])('%s %j polls every %i ms', (type, configs, want) => expect(pollInterval(type, undefined, configs)).toBe(want));

  it('takes the selected type when none is enabled', () => {
    expect(pollInterval('', 's7', { s7Config: { interval: 6000 } })).toBe(6000);
  });
});

describe('answer accepted by the page', () => {
  it('gives the same store as the lock overlay followed by the store update', async () => {
    const { TagListMerger } = await import('../../../src/polling/answerDelta');
    const make = (): NestedTags => ({ g: { a: { id: 'a', value: '1.0' }, b: { key: 'bk', value: '2.0', quality: 'bad' }, c: { value: null } } });
    const locks = () => ({ bk: { value: '9', expiresAt: 2000 }, a: { value: '8', expiresAt: 500 } });
    const one: TagStore = { locks: locks() };
    const oneTags = make();
    applyControlLocks(oneTags, one.locks, 1000);
    updateTagStore(one, oneTags);
    const two: TagStore = { locks: locks() };
    new TagListMerger().acceptFull(two, make(), 1000);
    expect(two).toEqual(one);
    expect(two.values).toEqual({ a: 1, bk: 9 });
  });
});

describe('poller state', () => {
  it('an outage sets the error once, the next answer clears it, loading ends once', async () => {
    const { afterAnswer, afterFailure, kInitialPollerState } = await import('../../../src/polling/pollerState');
    const monitoring = { editMode: false, manual: false };
    let s = afterAnswer(kInitialPollerState, { ...monitoring, hasContent: true });
    expect(s).toEqual({ loading: false, error: null, tagVersion: 1, hadContent: true });
    s = afterAnswer(s, { ...monitoring, hasContent: true });
    expect(s.tagVersion).toBe(1); // monitoring answers do not redraw by themselves
    const down = afterFailure(s);
    expect(down.error).toBe('Backend not available');
    expect(afterFailure(down)).toBe(down); // not set again while offline
    s = afterAnswer(down, { ...monitoring, hasContent: true });
    expect([s.error, s.tagVersion]).toEqual([null, 1]);
    expect(afterAnswer(s, { editMode: true, manual: false, hasContent: true }).tagVersion).toBe(2);
    expect(afterAnswer(s, { editMode: false, manual: true, hasContent: true }).tagVersion).toBe(2);
  });

  it('a first failure ends loading with an empty list; the first answer with content bumps the version', async () => {
    const { afterAnswer, afterFailure, kInitialPollerState } = await import('../../../src/polling/pollerState');
    const failed = afterFailure(kInitialPollerState);
    expect([failed.loading, failed.error]).toEqual([false, 'Backend not available']);
    const empty = afterAnswer(failed, { editMode: false, manual: false, hasContent: false });
    expect([empty.tagVersion, empty.hadContent]).toEqual([0, false]);
    expect(afterAnswer(empty, { editMode: false, manual: false, hasContent: true }).tagVersion).toBe(1);
  });
});
