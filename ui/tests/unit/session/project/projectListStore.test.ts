import { beforeEach, describe, expect, it } from 'vitest';

import type { ProjectApi } from '../../../../src/api/projects';
import { adoptRecordedProject, createProject, loadProjectList, useProjectListStore, type ListEnv } from '../../../../src/session/project/projectListStore';

function env(recorded: string | null, stored: Record<string, string> = {}): ListEnv & { local: Record<string, string> } {
  const local = { ...stored };
  const api = {
    recordedFolder: async () => recorded,
    createFolder: async (name: string) => ({ success: true, path: `/home/u/Documents/Tavrix/projects/${name}` }),
  } as unknown as ProjectApi;
  return {
    local,
    api,
    isDesktop: true,
    now: () => 1_700_000_000_000,
    t: (key) => key,
    appVersion: '1.2.235',
    readLocal: (key) => local[key] ?? null,
    writeLocal: (key, value) => {
      local[key] = value;
    },
  };
}

const plantA = { id: 'local_Plant A', name: 'Plant A', path: '/home/u/Documents/Tavrix/projects/Plant A', createdAt: 1 };

describe('the selection of the project list', () => {
  beforeEach(() => useProjectListStore.setState({ projects: [], selectedId: null }));

  it('starts at the project the back end opened last when nothing was selected', async () => {
    const e = env(plantA.path, { scada_projects: JSON.stringify([plantA]) });
    loadProjectList(e);
    await adoptRecordedProject(e);
    expect(useProjectListStore.getState().selectedId).toBe('local_Plant A');
    expect(e.local.scada_last_project).toBe('local_Plant A');
  });

  it('adds that project when the list does not know its folder', async () => {
    const e = env('/srv/plants/North');
    loadProjectList(e);
    await adoptRecordedProject(e);
    const { projects, selectedId } = useProjectListStore.getState();
    expect(projects.map((p) => [p.name, p.path])).toEqual([['North', '/srv/plants/North']]);
    expect(selectedId).toBe(projects[0]!.id);
  });

  it('keeps a selection already made, and a list with nothing recorded as it is', async () => {
    const kept = env('/srv/plants/North', { scada_projects: JSON.stringify([plantA]), scada_last_project: 'local_Plant A' });
    loadProjectList(kept);
    await adoptRecordedProject(kept);
    expect(useProjectListStore.getState().selectedId).toBe('local_Plant A');
    expect(useProjectListStore.getState().projects).toHaveLength(1);

    useProjectListStore.setState({ projects: [], selectedId: null });
    const none = env(null);
    await adoptRecordedProject(none);
    expect(useProjectListStore.getState()).toMatchObject({ projects: [], selectedId: null });
  });

  it('selects a project just created', async () => {
    const e = env(null);
    const item = await createProject(e, 'Plant B');
    expect(useProjectListStore.getState().selectedId).toBe(item.id);
    expect(item.path).toBe('/home/u/Documents/Tavrix/projects/Plant B');
  });
});
