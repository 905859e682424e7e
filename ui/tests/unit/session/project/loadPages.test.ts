import { describe, expect, it } from 'vitest';

import { projectApi } from '../../../../src/api/projects';
import { loadProject } from '../../../../src/session/project/loadProject';

// The browser road: the served project files, nothing written back.
async function load(files: Record<string, unknown>) {
  const api = projectApi(async () => null as never, {
    get: async (path: string) => {
      const name = decodeURIComponent(path.replace(/^.*name=/, ''));
      return (name in files ? { status: 'success', content: JSON.stringify(files[name]) } : { status: 'error' }) as never;
    },
    post: async () => ({}) as never,
  });
  const outcome = await loadProject(
    { id: 'p', name: 'P' },
    { api, isDesktop: false, isPopoutOrViewer: false, windowPageId: null, now: () => 1, readLocal: () => null, writeLocal: () => undefined, stillCurrent: () => true },
  );
  return outcome!.content;
}

describe('loading the page list', () => {
  it('a stored parent loop loads with every page in reach, the start page first', async () => {
    const content = await load({
      'pages.spg': [
        { id: 'x', name: 'X', parentId: 'y', components: [], extra: 1 },
        { id: 'y', name: 'Y', parentId: 'x', components: [] },
        { id: 's', name: 'S', components: [] },
      ],
      'state.sst': { activePageId: 'y', startupPageId: 's' },
    });
    expect(content.pages!.map((p) => [p.id, p.parentId])).toEqual([['s', undefined], ['x', 'y'], ['y', null]]);
    expect(content.pages![1]!.extra).toBe(1);
    expect(content.activePageId).toBe('s');
  });

  it.each([
    [[], [{ id: 'main', name: '새 화면', components: [] }]],
    [[{ id: 'main', name: 'Main Overview', components: [] }], [{ id: 'main', name: '종합화면', components: [] }]],
  ])('%j loads as %j', async (stored, want) => {
    expect((await load({ 'pages.spg': stored })).pages).toEqual(want);
  });
});
