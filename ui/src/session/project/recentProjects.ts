// The recently opened projects: newest first, one entry per folder or id, at most nine.
export interface RecentProject {
  name?: string;
  nameKey?: string;
  path?: string;
  id?: string;
  openedAt: number;
}

export const kRecentProjectsKey = 'scada_recent_projects';
export const kRecentLimit = 9;

export function parseRecent(text: string | null): RecentProject[] {
  try {
    const parsed = JSON.parse(text ?? '[]') as unknown;
    return Array.isArray(parsed) ? parsed.filter((e): e is RecentProject => !!e && typeof e === 'object') : [];
  } catch {
    return [];
  }
}

export function pushRecent(
  list: readonly RecentProject[],
  project: { name?: string; nameKey?: string; path?: string; id?: string },
  now: number,
): RecentProject[] {
  const same = (entry: RecentProject) =>
    (!!entry.path && !!project.path && entry.path === project.path) || (entry.id !== undefined && entry.id === project.id);
  const first: RecentProject = { name: project.name, nameKey: project.nameKey, path: project.path, id: project.id, openedAt: now };
  return [first, ...list.filter((entry) => !same(entry))].slice(0, kRecentLimit);
}
