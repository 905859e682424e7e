import { describe, expect, it } from 'vitest';

import {
  entryLabel,
  iconKind,
  listOrder,
  listRows,
  menuPosition,
  reopenedPosition,
  draggedPosition,
  renamedLabel,
  kEntryMenu,
  kGroupMenu,
} from '../../../../src/canvas/tools/componentList/listRules';
import { canvasChose, clickEntry, keepExisting, kNoSelection, type ListSelection } from '../../../../src/canvas/tools/componentList/listSelection';

const c = (id: string, type: string, extra: Record<string, unknown> = {}) => ({ id, type, ...extra });
// Page order: pumps and a valve interleaved, a text once.
const kPage = [c('p1', 'Pump'), c('v1', 'Valve'), c('t1', 'Text'), c('p2', 'Pump'), c('v2', 'Valve'), c('p3', 'Pump')];

describe('grouping', () => {
  it('types in order of first appearance, members in page order', () => {
    expect(listOrder(kPage)).toEqual(['p1', 'p2', 'p3', 'v1', 'v2', 't1']);
  });

  it.each([
    [{}, ['group:Pump:3', 'p1', 'p2', 'p3', 'group:Valve:2', 'v1', 'v2', 't1']],
    [{ Pump: true }, ['group:Pump:3', 'group:Valve:2', 'v1', 'v2', 't1']],
    [{ Valve: true, Text: true }, ['group:Pump:3', 'p1', 'p2', 'p3', 'group:Valve:2', 't1']],
  ])('collapsed %j shows %j', (collapsed, want) => {
    const shown = listRows(kPage, collapsed).map((r) => (r.kind === 'group' ? `group:${r.type}:${r.count}` : r.component.id));
    expect(shown).toEqual(want);
  });

  it.each([
    [c('a', 'Pump', { label: 'P-1', name: 'n', text: 't' }), 'P-1'],
    [c('a', 'Pump', { label: '', name: 'n', text: 't' }), 'n'],
    [c('a', 'Text', { text: 'Hello' }), 'Hello'],
    [c('a', 'Fan'), 'Fan'],
  ])('label of %j is %s', (component, want) => expect(entryLabel(component)).toBe(want));

  it.each([
    ['PageTitle', 'title'],
    ['SymbolText', 'symbolText'],
    ['TPipe', 'teePipe'],
    ['Image', 'image'],
    ['Chiller', 'generic'],
  ])('icon of %s is %s', (type, want) => expect(iconKind(type)).toBe(want));

  it.each([
    ['  Pump A ', 'Pump A'],
    ['   ', null],
    ['Old', null],
    [' Old ', null],
  ])('rename typed %j stores %j', (typed, want) => expect(renamedLabel(c('a', 'Pump', { label: 'Old' }), typed)).toBe(want));
});

describe('list selection', () => {
  const order = listOrder(kPage);
  const none = { toggle: false, range: false };
  const ctrl = { toggle: true, range: false };
  const shift = { toggle: false, range: true };
  const run = (steps: Array<[string, typeof none]>): ListSelection => steps.reduce((s, [id, mods]) => clickEntry(s, id, mods, order), kNoSelection);

  it.each([
    ['a click selects only it', [['p2', none], ['v1', none]], { selected: ['v1'], current: 'v1', anchor: 'v1' }],
    ['Ctrl adds', [['p1', none], ['v2', ctrl]], { selected: ['p1', 'v2'], current: 'v2', anchor: 'v2' }],
    ['Ctrl removing the current makes the previous current', [['p1', none], ['v2', ctrl], ['t1', ctrl], ['t1', ctrl]], { selected: ['p1', 'v2'], current: 'v2', anchor: 't1' }],
    ['Ctrl removing the last leaves none', [['p1', none], ['p1', ctrl]], { selected: [], current: null, anchor: 'p1' }],
    // The second to the fifth entry in list order, across the Pump/Valve boundary.
    ['Shift from the 2nd to the 5th selects four', [['p2', none], ['v2', shift]], { selected: ['p2', 'p3', 'v1', 'v2'], current: 'v2', anchor: 'p2' }],
    ['Shift backwards keeps the anchor', [['v2', none], ['p2', shift], ['p3', shift]], { selected: ['p3', 'v1', 'v2'], current: 'p3', anchor: 'v2' }],
    ['Shift without an anchor is a click', [['v1', shift]], { selected: ['v1'], current: 'v1', anchor: 'v1' }],
  ] as const)('%s', (_name, steps, want) => expect(run(steps as never)).toEqual(want));

  it('the canvas choice: the current one keeps the multi-selection, another replaces it, none clears', () => {
    const multi = run([['p1', none], ['v1', ctrl]]);
    expect(canvasChose(multi, 'v1')).toBe(multi);
    expect(canvasChose(multi, 't1')).toEqual({ selected: ['t1'], current: 't1', anchor: 't1' });
    expect(canvasChose(multi, null)).toEqual(kNoSelection);
    expect(canvasChose(kNoSelection, null)).toBe(kNoSelection);
  });

  it('ids gone from the page leave the selection', () => {
    const multi = run([['p1', none], ['v1', ctrl]]);
    expect(keepExisting(multi, (id) => id !== 'v1')).toEqual({ selected: ['p1'], current: 'p1', anchor: null });
    expect(keepExisting(multi, () => true)).toBe(multi);
  });
});

describe('panel and menu places', () => {
  const win = { width: 1280, height: 800 };
  it.each([
    ['inside stays', { x: 300, y: 200 }, kEntryMenu, { x: 300, y: 200 }],
    ['right edge', { x: 1250, y: 200 }, kEntryMenu, { x: 1280 - 160 - 8, y: 200 }],
    ['bottom edge, entry', { x: 100, y: 790 }, kEntryMenu, { x: 100, y: 800 - 90 - 8 }],
    ['bottom edge, group', { x: 100, y: 790 }, kGroupMenu, { x: 100, y: 800 - 50 - 8 }],
    ['top left corner', { x: 2, y: 3 }, kGroupMenu, { x: 8, y: 8 }],
  ])('menu at %s', (_name, at, menu, want) => expect(menuPosition(at, menu, win)).toEqual(want));

  it('a drag cannot go above the top edge; reopening brings back a panel off to the right', () => {
    expect(draggedPosition({ x: 1000, y: 80 }, { x: 1010, y: 90 }, { x: 900, y: 5 })).toEqual({ x: 890, y: 0 });
    expect(reopenedPosition({ x: 1200, y: 100 }, 1280, 220)).toBeNull();
    expect(reopenedPosition({ x: 500, y: 100 }, 1280, 220)).toEqual({ x: 500, y: 100 });
    expect(reopenedPosition(null, 1280, 220)).toBeNull();
  });
});
