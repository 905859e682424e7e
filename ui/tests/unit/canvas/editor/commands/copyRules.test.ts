import { describe, expect, it } from 'vitest';

import { parseClipboard, ClipboardHolder, kClipboardKey } from '../../../../../src/canvas/editor/commands/clipboard';
import { arrayDuplicate, duplicateComponents, pasteComponents, renumberTags, shiftLastNumber } from '../../../../../src/canvas/editor/commands/copyRules';

const fixed = () => 0; // random base-36 "000000000"
const ctx = { now: 1000, random: fixed };

const pump = { id: 'p1', type: 'Pump', label: 'Pump1', name: 'Pump', x: 100, y: 50, width: 80, height: 60, tags: { sts: 'PUMP_1_STS', val: 'PUMP_1_HZ', alarm: '' } };
const button = { id: 'b1', type: 'Button', label: 'Button1', x: 0, y: 0, width: 100, height: 40, tags: { action: 'FAN_1_CMD', actionValue: '1', actionValueMode: '1' } };

describe('paste and renumbering', () => {
  it.each([
    ['same page: Pump2 on PUMP_2_STS', 'page_a', { sts: 'PUMP_2_STS', val: 'PUMP_2_HZ', alarm: '' }],
    ['another page keeps the bindings', 'page_b', pump.tags],
  ])('%s', (_name, copiedOn, tags) => {
    const result = pasteComponents([pump], { pageId: copiedOn, components: [pump] }, 'page_a', undefined, ctx)!;
    const copy = result.components.at(-1)!;
    expect(copy).toMatchObject({ label: 'Pump2', name: 'Pump_2', x: 120, y: 70, tags });
    expect(copy.id).toBe('comp_1000_000000000');
    expect(result.selection).toEqual([copy.id]);
  });

  it('a bare list of components counts as copied on no page: bindings kept', () => {
    const result = pasteComponents([pump], parseClipboard(JSON.stringify([pump])), 'page_a', undefined, ctx)!;
    expect(result.components.at(-1)!.tags).toEqual(pump.tags);
  });

  it("a duplicated button that sent 1 still sends 1; only its tag id moves on", () => {
    const copy = duplicateComponents([button], ['b1'], ctx)!.components.at(-1)!;
    expect(copy.tags).toEqual({ action: 'FAN_2_CMD', actionValue: '1', actionValueMode: '1' });
  });

  it('paste at the pointer moves the top-left corner there; twice: one place, two ids', () => {
    const other = { ...pump, id: 'p2', x: 300, y: 20 };
    const clip = { pageId: 'page_a', components: [pump, other] };
    let random = 0;
    const step = () => ((random += 1) % 36) / 36;
    const first = pasteComponents([pump, other], clip, 'page_a', { x: 500, y: 500 }, { now: 1, random: step })!;
    expect(first.components.slice(2).map((c) => [c.x, c.y])).toEqual([
      [500, 530],
      [700, 500],
    ]);
    const second = pasteComponents(first.components, clip, 'page_a', { x: 500, y: 500 }, { now: 1, random: step })!;
    const a = first.components.at(-1)!;
    const b = second.components.at(-1)!;
    expect([b.x, b.y]).toEqual([a.x, a.y]);
    expect(b.id).not.toBe(a.id);
    expect(new Set(second.components.map((c) => c.id)).size).toBe(second.components.length);
  });

  it('a copy of Pump3 on a page with Pump, Pump2 and Pump3 is Pump4', () => {
    const page = ['Pump', 'Pump2', 'Pump3'].map((label, i) => ({ id: `x${i}`, type: 'Pump', label }));
    const result = pasteComponents(page, { pageId: 'a', components: [page[2]!] }, 'a', undefined, ctx)!;
    expect(result.components.at(-1)!.label).toBe('Pump4');
  });

  it.each([
    ['PUMP_1_STS', 1, 'PUMP_2_STS'],
    ['AHU_09.T', 1, 'AHU_10.T'],
    ['P_01', 1, 'P_02'],
    ['NO_DIGITS', 3, 'NO_DIGITS'],
    ['B2F_PUMP_3', 2, 'B2F_PUMP_5'],
  ])('%s + %i -> %s', (text, d, want) => expect(shiftLastNumber(text, d)).toBe(want));

  it('no move on for d <= 0', () => expect(renumberTags({ sts: 'A_1' }, 0)).toEqual({ sts: 'A_1' }));
});

describe('connected pipes', () => {
  const a = { id: 'a', type: 'Pump', label: 'Pump1', x: 100, y: 100, width: 60, height: 60 };
  const b = { id: 'b', type: 'Pump', label: 'Pump2', x: 400, y: 100, width: 60, height: 60 };
  const pipe = {
    id: 'pipe',
    type: 'ConnectedPipe',
    label: 'ConnectedPipe_auto',
    x: 0,
    y: 0,
    width: 1920,
    height: 1080,
    startComponentId: 'a',
    startPort: 'right',
    endComponentId: 'b',
    endPort: 'left',
    waypoints: [
      { x: 160, y: 130 },
      { x: 400, y: 130 },
    ],
  };
  let n = 0;
  const seq = () => ((n++ % 36) + 0.5) / 36;

  it('pasted with both ends: bound to the copies, waypoints moved by the offset, x and y untouched', () => {
    const result = pasteComponents([a, b, pipe], { pageId: 'p', components: [a, b, pipe] }, 'p', { x: 200, y: 300 }, { now: 5, random: seq })!;
    const [ca, cb, cp] = result.components.slice(3);
    expect(cp).toMatchObject({ x: 0, y: 0, startComponentId: ca!.id, endComponentId: cb!.id, startPort: 'right', endPort: 'left', waypoints: [{ x: 260, y: 330 }, { x: 500, y: 330 }] });
    expect([ca!.x, ca!.y]).toEqual([200, 300]);
  });

  it('pasted with one end: the binding to the one left behind is dropped', () => {
    const result = pasteComponents([a, b, pipe], { pageId: 'p', components: [a, pipe] }, 'p', undefined, { now: 5, random: seq })!;
    const [ca, cp] = result.components.slice(3);
    expect(cp).toMatchObject({ startComponentId: ca!.id, endComponentId: null, endPort: null, waypoints: [{ x: 180, y: 150 }, { x: 420, y: 150 }] });
  });

  it('a pipe alone: the corner is its waypoints', () => {
    const result = pasteComponents([pipe], { components: [pipe] }, 'p', { x: 0, y: 0 }, ctx)!;
    expect(result.components.at(-1)).toMatchObject({ startComponentId: null, waypoints: [{ x: 0, y: 0 }, { x: 240, y: 0 }] });
  });
});

describe('array duplicate', () => {
  it.each([
    ['horizontal', 'x', [130, 260, 390]],
    ['vertical', 'y', [90, 180, 270]],
  ] as const)('%s count 3, spacing 30 of a 100 x 60 at 0, 0', (direction, axis, want) => {
    const box = { id: 'v', type: 'Valve', label: 'Valve1', x: 0, y: 0, width: 100, height: 60, tags: { sts: 'V_1' } };
    const result = arrayDuplicate([box], ['v'], { direction, count: 3, spacing: 30 }, ctx)!;
    const copies = result.components.slice(1);
    expect(copies.map((c) => c[axis])).toEqual(want);
    expect(copies.map((c) => c.label)).toEqual(['Valve2', 'Valve3', 'Valve4']);
    expect(copies.map((c) => (c.tags as { sts: string }).sts)).toEqual(['V_2', 'V_3', 'V_4']);
    expect(copies.map((c) => c.id)).toEqual(['comp_1000_000000000_1', 'comp_1000_000000000_2', 'comp_1000_000000000_3']);
    expect(result.selection).toEqual(copies.map((c) => c.id));
  });

  it('without a width: 100', () => {
    const result = arrayDuplicate([{ id: 'v', type: 'Valve', x: 10 }], ['v'], { direction: 'horizontal', count: 50, spacing: 999 }, ctx)!;
    expect(result.components.length).toBe(51);
    expect(result.components[1]!.x).toBe(10 + 600);
  });
});

describe('clipboard', () => {
  it.each([
    ['{"pageId":"p","components":[{"id":"a","type":"Pump"}]}', { pageId: 'p', components: [{ id: 'a', type: 'Pump' }] }],
    ['[{"id":"a","type":"Pump"},{"id":7}]', { components: [{ id: 'a', type: 'Pump' }] }],
    ['not json', { components: [] }],
    ['{"pageId":"p"}', { components: [] }],
    ['42', { components: [] }],
    [null, { components: [] }],
  ])('%s', (text, want) => expect(parseClipboard(text)).toEqual(want));

  it('a set too big for session storage is kept in memory', () => {
    const stored = new Map<string, string>();
    const full = { getItem: (k: string) => stored.get(k) ?? null, setItem: () => { throw new Error('QuotaExceededError'); } };
    const holder = new ClipboardHolder(() => full);
    holder.write({ pageId: 'p', components: [{ id: 'a', type: 'Pump' }] });
    expect(holder.read().components.length).toBe(1);
    expect(stored.has(kClipboardKey)).toBe(false);
  });

  it('a reloaded window reads the session copy', () => {
    const stored = new Map<string, string>([[kClipboardKey, '[{"id":"a","type":"Pump"}]']]);
    const holder = new ClipboardHolder(() => ({ getItem: (k) => stored.get(k) ?? null, setItem: (k, v) => void stored.set(k, v) }));
    expect(holder.isEmpty()).toBe(false);
  });
});
