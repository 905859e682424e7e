import { describe, expect, it } from 'vitest';

import { createProjectStore, projectLoaded } from '../../../../src/session/project/projectStore';

describe('a save while the project is read', () => {
  it('waits until the project has been read, then takes its pages', async () => {
    const store = createProjectStore();
    store.getState().patch({ isProjectLoading: true, pages: [] });
    let pagesSeen: unknown = null;
    const save = projectLoaded(store).then(() => (pagesSeen = store.getState().pages));
    store.getState().patch({ activePageId: 'x' });
    await Promise.resolve();
    expect(pagesSeen).toBeNull();
    store.getState().patch({ isProjectLoading: false, pages: [{ id: 'main', name: '새 화면', components: [] }] });
    await save;
    expect(pagesSeen).toEqual([{ id: 'main', name: '새 화면', components: [] }]);
  });

  it('goes on at once when nothing is being read', async () => {
    const store = createProjectStore();
    store.getState().patch({ isProjectLoading: false });
    await expect(projectLoaded(store)).resolves.toBeUndefined();
  });
});
