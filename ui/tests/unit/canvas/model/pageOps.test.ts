import { describe, expect, it } from 'vitest';

import {
  breakParentCycles,
  createPages,
  deletePages,
  descendantIds,
  dropPage,
  duplicatePage,
  importTemplatePage,
  keepOnlyActive,
  moveTargets,
  movePage,
  removeTagBindings,
  replaceWithNewPage,
  setParent,
  treeRows,
  type PageListState,
  type PageRecord,
} from '../../../../src/canvas/model';

const page = (id: string, parentId: string | null = null, extra: Partial<PageRecord> = {}): PageRecord => ({
  id,
  name: id,
  components: [],
  parentId,
  ...extra,
});
const state = (pages: PageRecord[], activePageId = pages[0]?.id ?? '', startupPageId = ''): PageListState => ({ pages, activePageId, startupPageId });
const ids = (s: PageListState) => s.pages.map((p) => p.id);

describe('deleting pages', () => {
  it('a folder with two pages goes with both, and the active and start page move to what remains', () => {
    const s = state([page('home'), page('f', null, { isFolder: true }), page('a', 'f'), page('b', 'f')], 'a', 'f');
    expect(descendantIds(s.pages, ['f'])).toHaveLength(2);
    const { state: next, removed } = deletePages(s, ['f']);
    expect(removed).toEqual(['f', 'a', 'b']);
    expect(next).toEqual({ pages: [s.pages[0]], activePageId: 'home', startupPageId: 'home' });
  });

  it('deleting a parent among several leaves no page whose parent is gone', () => {
    const s = state([page('p'), page('c1', 'p'), page('g', 'c1'), page('q'), page('c2', 'q')]);
    const { state: next } = deletePages(s, ['p', 'c2']);
    expect(ids(next)).toEqual(['q']);
    const left = new Set(ids(next));
    expect(next.pages.every((p) => p.parentId === null || left.has(p.parentId as string))).toBe(true);
  });

  it('deleting the last page leaves an empty list with nothing active', () => {
    expect(deletePages(state([page('only')], 'only', 'only'), ['only']).state).toEqual({ pages: [], activePageId: '', startupPageId: '' });
  });
});

describe('parents never loop', () => {
  const s = state([page('a'), page('b', 'a'), page('c', 'b'), page('d')]);

  it('a move under one of its own descendants is refused and not offered', () => {
    expect(setParent(s, ['a'], 'c')).toBeNull();
    expect(setParent(s, ['a', 'd'], 'a')).toBeNull();
    expect(moveTargets(s.pages, new Set(['a'])).map((p) => p.id)).toEqual(['d']);
    expect(setParent(s, ['d'], 'c')!.pages.find((p) => p.id === 'd')!.parentId).toBe('c');
  });

  it('a stored loop is cut where it closes and every page stays in the tree', () => {
    const stored = [page('x', 'z'), page('y', 'x'), page('z', 'y'), page('self', 'self'), page('top')];
    expect(descendantIds(stored, ['x']).sort()).toEqual(['y', 'z']);
    const fixed = breakParentCycles(stored);
    expect(fixed.map((p) => p.parentId)).toEqual(['z', null, 'y', 'self', null]);
    expect(treeRows(stored).map((r) => r.page.id).sort()).toEqual(['self', 'top', 'x', 'y', 'z']);
    expect(treeRows(fixed).map((r) => [r.page.id, r.depth])).toEqual([['y', 0], ['z', 1], ['x', 2], ['self', 0], ['top', 0]]);
  });
});

describe('movePage', () => {
  const s = state([page('a'), page('a1', 'a'), page('a2', 'a'), page('b'), page('b1', 'b'), page('c')]);
  it.each([
    ['a', 'up', ['a', 'a1', 'a2', 'b', 'b1', 'c']],
    ['c', 'down', ['a', 'a1', 'a2', 'b', 'b1', 'c']],
    ['a1', 'up', ['a', 'a1', 'a2', 'b', 'b1', 'c']],
    ['b1', 'down', ['a', 'a1', 'a2', 'b', 'b1', 'c']],
    ['b', 'up', ['b', 'b1', 'a', 'a1', 'a2', 'c']],
    ['a', 'down', ['b', 'b1', 'a', 'a1', 'a2', 'c']],
    ['c', 'up', ['a', 'a1', 'a2', 'c', 'b', 'b1']],
    ['a1', 'down', ['a', 'a2', 'a1', 'b', 'b1', 'c']],
  ] as const)('%s %s', (id, direction, want) => {
    expect(ids(movePage(s, id, direction))).toEqual(want);
  });

  it('the start page stays first', () => {
    expect(ids(movePage({ ...s, startupPageId: 'a' }, 'b', 'up'))[0]).toBe('a');
  });

  it('a drag takes the page with its children to the target', () => {
    expect(ids(dropPage(s, 'a', 'c'))).toEqual(['b', 'b1', 'c', 'a', 'a1', 'a2']);
    expect(ids(dropPage(s, 'c', 'a'))).toEqual(['c', 'a', 'a1', 'a2', 'b', 'b1']);
    expect(dropPage(s, 'a', 'a2')).toBe(s);
  });
});

describe('new page ids', () => {
  it('pages made in the same millisecond never share an id', () => {
    let s = state([]);
    s = createPages(s, 'One', {}, 1000);
    s = importTemplatePage(s, 'Two', [], 1000);
    s = importTemplatePage(s, 'Three', [], 1000);
    s = createPages(s, [{ name: 'A' }, { name: 'B' }], {}, 1000);
    s = createPages(s, [{ name: 'C' }], {}, 1000);
    expect(ids(s)).toEqual(['page_1000', 'page_1000_1', 'page_1000_2', 'page_1000_0', 'page_1000_1_1', 'page_1000_0_1']);
    expect(new Set(ids(s)).size).toBe(ids(s).length);
  });

  it('the first page of an empty list is the start page; the last new page that is not a folder is active', () => {
    const s = createPages(state([]), [{ name: 'A' }, { name: 'B', components: [{ id: 'x', type: 'Pump' }] }, { name: 'F', isFolder: true, components: [{ id: 'y', type: 'Pump' }] }], { icon: 'Layout' }, 7);
    expect(s.startupPageId).toBe('page_7_0');
    expect(s.activePageId).toBe('page_7_1');
    expect(s.pages[2]).toEqual({
      id: 'page_7_2', name: 'F', icon: 'LayoutTemplate', parentId: null, isFolder: true, components: [],
      canvasSettings: { basePrefix: '', prefixOptions: '', fixedPrefix: '' },
    });
    const one = createPages(s, 'Named', { parentId: 'page_7_2', fixedPrefix: 'AHU_1F', components: [{ id: 'k', type: 'Text' }] }, 8);
    expect(one.pages.at(-1)).toMatchObject({ id: 'page_8', parentId: 'page_7_2', canvasSettings: { fixedPrefix: 'AHU_1F' }, components: [{ id: 'k' }] });
    expect(one.startupPageId).toBe('page_7_0');
  });

  it('a duplicate sits right after its page with new component ids and is active', () => {
    const s = state([page('a', null, { components: [{ id: 'c1', type: 'Pump', tags: { sts: 'T1' } }, { id: 5 }] }), page('b')], 'b');
    let n = 0;
    const next = duplicatePage(s, 'a', (name) => `${name} (복사본)`, 42, () => (n++ % 36) / 36);
    expect(ids(next)).toEqual(['a', 'page_42_012345678', 'b']);
    expect(next.pages[1]).toMatchObject({ name: 'a (복사본)', components: [{ id: 'comp_42_9abcdefgh', type: 'Pump', tags: { sts: 'T1' } }, { id: 5 }] });
    expect(next.activePageId).toBe('page_42_012345678');
    expect(s.pages[0]!.components).toEqual([{ id: 'c1', type: 'Pump', tags: { sts: 'T1' } }, { id: 5 }]);
  });
});

describe('records keep what they carry', () => {
  it('keys this version does not know survive every operation', () => {
    const s = state([page('a', null, { futureKey: { x: 1 }, canvasSettings: { basePrefix: 'AHU', gridColor: '#fff' } }), page('b')]);
    const after = [
      movePage(s, 'a', 'down'),
      dropPage(s, 'b', 'a'),
      setParent(s, ['a'], 'b')!,
      keepOnlyActive(s)!,
      deletePages(s, ['b']).state,
    ];
    for (const next of after) expect(next.pages.find((p) => p.id === 'a')).toMatchObject({ futureKey: { x: 1 }, canvasSettings: { basePrefix: 'AHU', gridColor: '#fff' } });
  });
});

describe('closing and deleting all', () => {
  it('close all keeps the active page at the top level as the start page', () => {
    const s = state([page('f'), page('p', 'f'), page('q')], 'p', 'q');
    expect(keepOnlyActive(s)).toEqual({ pages: [{ ...s.pages[1], parentId: null }], activePageId: 'p', startupPageId: 'p' });
  });

  it('delete all leaves one new page', () => {
    expect(replaceWithNewPage(99)).toEqual({
      pages: [{ id: 'page_99', name: '새 화면', icon: 'LayoutTemplate', parentId: null, isFolder: false, components: [], canvasSettings: { basePrefix: '', prefixOptions: '', fixedPrefix: '' } }],
      activePageId: 'page_99',
      startupPageId: 'page_99',
    });
  });
});

describe('removeTagBindings', () => {
  it('clears bindings to deleted tags only and shares the untouched pages', () => {
    const pages = [
      page('a', null, { components: [{ id: 'c', type: 'Pump', tags: { sts: 'T1', val: 'T2', alarm: null } }, { id: 'd', type: 'Text' }] }),
      page('b', null, { components: [{ id: 'e', type: 'Pump', tags: { sts: 'T3' } }] }),
    ];
    const next = removeTagBindings(pages, ['T1', 'T9'])!;
    expect((next[0]!.components![0] as { tags: unknown }).tags).toEqual({ sts: '', val: 'T2', alarm: null });
    expect(next[1]).toBe(pages[1]);
    expect((pages[0]!.components![0] as { tags: { sts: string } }).tags.sts).toBe('T1');
    expect(removeTagBindings(pages, ['T9'])).toBeNull();
  });
});
