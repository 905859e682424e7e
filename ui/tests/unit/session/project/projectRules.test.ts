import { describe, expect, it } from 'vitest';

import { chooseActivePage, renameOldOverview, type PageRecord } from '../../../../src/session/project/activePage';
import { buildDescriptor, migrateDescriptor, migrationToast } from '../../../../src/session/project/descriptor';
import { pushRecent, type RecentProject } from '../../../../src/session/project/recentProjects';
import { translate } from '../../../../src/i18n/translate';

describe('active page after loading', () => {
  const pages: PageRecord[] = [{ id: 'f', isFolder: true }, { id: 'p1' }, { id: 'p2' }];
  it.each([
    ['the window page wins', { windowPageId: 'p2', overrideActivePageId: 'p1', savedActivePageId: 'p1' }, 'p2'],
    ['an unknown window page falls through to the override', { windowPageId: 'zz', overrideActivePageId: 'p1', savedActivePageId: 'p2' }, 'p1'],
    ['then the saved page', { windowPageId: null, overrideActivePageId: 'zz', savedActivePageId: 'p2' }, 'p2'],
    ['a saved folder is not shown: the first page that is not a folder', { windowPageId: null, savedActivePageId: 'f' }, 'p1'],
    ['nothing saved', { windowPageId: null }, 'p1'],
  ])('%s', (_, inputs, want) => expect(chooseActivePage(pages, inputs)).toBe(want));
  it('only folders: the first page', () => expect(chooseActivePage([{ id: 'f', isFolder: true }], { windowPageId: null })).toBe('f'));
  it('the old overview name', () =>
    expect(renameOldOverview([{ id: 'main', name: 'Main Overview' }, { id: 'x', name: 'Main Overview' }]).map((p) => p.name)).toEqual([
      '종합화면',
      'Main Overview',
    ]));
});

describe('descriptor versions', () => {
  it('a descriptor without version gets tags and the zoom style on every component, on a copy', () => {
    const old = { name: 'P', pages: [{ id: 'a', components: [{ id: 'c1', style: { fill: 'red', enableZoomOnClick: true } }, { id: 'c2', tags: { v: 't1' } }] }] };
    const { descriptor, notice } = migrateDescriptor(old);
    expect(notice).toEqual({ type: 'info', version: 1 });
    expect(descriptor.schemaVersion).toBe(2);
    expect(descriptor.pages![0]!.components).toEqual([
      { id: 'c1', tags: {}, style: { enableZoomOnClick: true, fill: 'red' } },
      { id: 'c2', tags: { v: 't1' }, style: { enableZoomOnClick: false } },
    ]);
    expect(old.pages[0]!.components[1]).toEqual({ id: 'c2', tags: { v: 't1' } });
  });
  it.each([
    [{ schemaVersion: 3, pages: [] }, { type: 'warning', version: 3 }],
    [{ schemaVersion: 2, pages: [] }, null],
  ])('%j', (d, notice) => {
    const out = migrateDescriptor(d);
    expect(out.notice).toEqual(notice);
    expect(out.descriptor).toBe(d);
  });
  it.each([
    [{ type: 'info', version: 1 } as const, '프로젝트가 v1 → v2로 자동 업그레이드되었습니다.'],
    [{ type: 'warning', version: 3 } as const, '이 프로젝트는 최신 버전(v3)에서 생성되었습니다. 현재 프로그램(v2)에서는 일부 기능이 동작하지 않을 수 있습니다.'],
  ])('toast of %j', (notice, message) => expect(migrationToast(notice, (k) => translate('ko', k))).toEqual({ type: notice.type, message }));
  it('the forced-save descriptor', () => {
    const text = buildDescriptor(undefined, [{ id: 'a' }], 'a', 'a', new Date(Date.UTC(2026, 0, 2, 3, 4, 5)));
    expect(text).toBe(JSON.stringify({ name: 'Untitled', schemaVersion: 2, pages: [{ id: 'a' }], activePageId: 'a', startupPageId: 'a', exportedAt: '2026-01-02T03:04:05.000Z' }, null, 2));
  });
});

describe('recent projects', () => {
  const list: RecentProject[] = Array.from({ length: 9 }, (_, i) => ({ id: 'id' + i, path: '/p' + i, name: 'P' + i, openedAt: i }));
  it.each([
    ['the same folder under another id moves to the front', { id: 'other', path: '/p4', name: 'P4' }, ['other', 'id0', 'id1', 'id2', 'id3', 'id5', 'id6', 'id7', 'id8']],
    ['the same id without a folder moves to the front', { id: 'id2', name: 'P2' }, ['id2', 'id0', 'id1', 'id3', 'id4', 'id5', 'id6', 'id7', 'id8']],
    ['a new one pushes the oldest out', { id: 'new', path: '/new' }, ['new', 'id0', 'id1', 'id2', 'id3', 'id4', 'id5', 'id6', 'id7']],
  ])('%s', (_, project, ids) => {
    const out = pushRecent(list, project, 1000);
    expect(out.map((e) => e.id)).toEqual(ids);
    expect(out[0]).toMatchObject({ ...project, openedAt: 1000 });
  });
  it('two entries without folders and ids are both kept', () =>
    expect(pushRecent([{ name: 'A', openedAt: 1 }], { name: 'B' }, 2)).toHaveLength(2));
});
