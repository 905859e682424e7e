import { describe, expect, it } from 'vitest';

import { addNode, folderNode, moveNode, parseTree, scheduleIds, scheduleNode, treeAfterDelete, withServerSchedules, type TreeNode } from '../../../../src/screens/schedule/rules/tree';
import { blankData, dataFromStored, parseValueField, showsValueFields } from '../../../../src/screens/schedule/rules/scheduleData';
import { counts, timelineBars, weeklyRows } from '../../../../src/screens/schedule/rules/overview';
import { emptyGrid } from '../../../../src/screens/schedule/rules/grid';
import { clampSummaryHeight, clampTreeWidth } from '../../../../src/screens/schedule/rules/panels';

function tree(): TreeNode[] {
  const folder = { ...folderNode('AHU', 1), children: [scheduleNode('bo_1'), scheduleNode('bo_2')] };
  return [folder, scheduleNode('bo_3')];
}

describe('schedule tree', () => {
  it('server schedules it lacks are appended at the root', () => {
    const out = withServerSchedules(tree(), ['bo_2', 'bo_9']);
    expect(out.map((n) => n.id)).toEqual(['item_1', 'bo_3', 'bo_9']);
  });

  it('a stored tree that is not one reads as empty', () => {
    expect(parseTree('{"x":1}')).toEqual([]);
    expect(parseTree('not json')).toEqual([]);
    expect(scheduleIds(parseTree(JSON.stringify(tree())))).toEqual(['bo_1', 'bo_2', 'bo_3']);
  });

  it.each([
    { name: 'all deleted: the folder leaves', failed: [], ids: ['bo_3'] },
    { name: 'one failed: it stays in its folder', failed: ['bo_2'], ids: ['bo_2', 'bo_3'] },
  ])('folder delete, $name', ({ failed, ids }) => {
    const t = tree();
    expect(scheduleIds(treeAfterDelete(t, t[0]!, new Set(failed)))).toEqual(ids);
  });

  it('a schedule moves into a folder, which opens; other drops are refused', () => {
    const moved = moveNode(tree(), 'bo_3', 'item_1')!;
    expect(moved).toHaveLength(1);
    expect(moved[0]).toMatchObject({ isOpen: true });
    expect(moveNode(tree(), 'item_1', 'bo_3')).toBeUndefined();
    expect(addNode(tree(), 'bo_3', scheduleNode('x')).map((n) => n.id)).toEqual(['item_1', 'bo_3', 'x']);
  });
});

describe('schedule data', () => {
  it('validity dates and unknown fields are kept as loaded', () => {
    const d = dataFromStored({ grid: emptyGrid(), effectiveStart: '2026-01-01', effectiveEnd: '2026-12-31', note: 'x' });
    expect(d).toMatchObject({ effectiveStart: '2026-01-01', effectiveEnd: '2026-12-31', note: 'x', activeValue: 1, inactiveValue: 0 });
    expect(dataFromStored(null)).toEqual(blankData());
  });

  it.each([
    ['AI', true],
    ['AO', true],
    ['VA', true],
    ['AD', true],
    ['BO', false],
    ['VD', false],
    [undefined, false],
  ])('value fields for %s: %s', (type, shown) => expect(showsValueFields(type)).toBe(shown));

  it.each([
    ['2.5', 2.5],
    ['abc', 0],
    ['', 0],
  ])('value text %s is %s', (text, n) => expect(parseValueField(text)).toBe(n));
});

describe('overview', () => {
  const now = new Date(2026, 11, 14, 12, 0); // Monday
  const monday = emptyGrid();
  monday[1]![18] = true;
  monday[1]![20] = true;
  const tuesday = emptyGrid();
  tuesday[2]![0] = true;
  const list = [
    { id: 'a', data: { grid: monday }, enabled: true },
    { id: 'b', data: { grid: tuesday }, enabled: false },
    { id: 'c', data: {} },
  ];

  it('counts all, active (enabled not false), today and tomorrow', () => {
    expect(counts(list, now)).toEqual({ total: 3, active: 2, inactive: 1, today: 1, tomorrow: 1 });
  });

  it('bars are coloured in turn and grey when disabled', () => {
    const bars = timelineBars([...list, { id: 'd', data: { grid: monday }, enabled: false }], now);
    expect(bars.map((b) => [b.id, b.colour, b.opacity])).toEqual([
      ['a', '#f97316', 1],
      ['d', '#64748b', 0.6],
    ]);
    expect(bars[0]!.runs).toEqual([
      { left: 18 / 48, width: 1 / 48 },
      { left: 20 / 48, width: 1 / 48 },
    ]);
  });

  it('the weekly table writes runs and on-hours', () => {
    const [row] = weeklyRows(list);
    expect(row!.days[1]).toEqual(['09:00~09:30', '10:00~10:30']);
    expect(row!.hours).toBe('1.0');
  });
});

describe('panel limits', () => {
  it.each([
    [100, 1200, 150],
    [280, 1200, 280],
    [900, 1200, 600],
  ])('tree width %i in %i: %i', (w, win, out) => expect(clampTreeWidth(w, win)).toBe(out));
  it.each([
    [10, 1000, 60],
    [250, 1000, 250],
    [900, 1000, 800],
  ])('summary height %i in %i: %i', (h, win, out) => expect(clampSummaryHeight(h, win)).toBe(out));
});
