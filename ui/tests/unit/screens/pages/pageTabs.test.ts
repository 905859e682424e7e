import { describe, expect, it } from 'vitest';

import type { PageRecord } from '../../../../src/canvas/model';
import { kEmptyNavigation, step, visit } from '../../../../src/screens/pages/navigationHistory';
import { dropdownPages, renameFieldWidth, tabEntries } from '../../../../src/screens/pages/tabRules';

describe('page tabs', () => {
  const pages: PageRecord[] = [
    { id: 'home', name: 'Home', components: [] },
    { id: 'f', name: 'F', isFolder: true, components: [] },
    { id: 'a', name: 'A', parentId: 'f', components: [] },
    { id: 'a1', name: 'A1', parentId: 'a', components: [] },
    { id: 'orphan', name: 'O', parentId: 'gone', components: [] },
  ];

  it('one tab per top-level page, active for a page anywhere below it', () => {
    expect(tabEntries(pages, 'a1', 'home').map((e) => [e.page.id, e.hasChildren, e.active, e.isStart])).toEqual([
      ['home', false, false, true],
      ['f', true, true, false],
      ['orphan', false, false, false],
    ]);
  });

  it('a folder drops down its children, a page itself and its children', () => {
    expect(dropdownPages(pages, pages[1]!).map((p) => p.id)).toEqual(['a']);
    expect(dropdownPages(pages, pages[2]!).map((p) => p.id)).toEqual(['a', 'a1']);
  });

  it.each([
    ['', 60],
    ['abcd', 60],
    ['abcdefghij', 110],
    ['x'.repeat(20), 200],
  ])('the rename field for %j is %d wide', (text, want) => expect(renameFieldWidth(text)).toBe(want));
});

describe('page history', () => {
  it('appends new pages, skips a repeat, and drops the entries after the index on a new visit', () => {
    let h = ['a', 'b', 'b', 'c'].reduce(visit, kEmptyNavigation);
    expect(h).toEqual({ history: ['a', 'b', 'c'], index: 2 });
    h = step(step(h, -1)!, -1)!;
    expect(h.index).toBe(0);
    expect(step(h, -1)).toBeNull();
    h = visit(h, 'd');
    expect(h).toEqual({ history: ['a', 'd'], index: 1 });
    expect(step(h, 1)).toBeNull();
  });
});
