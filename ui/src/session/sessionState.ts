// The session a window starts with: who is logged in and which project it shows. A window the
// shell opened for an existing session (pop-out, viewer, security, new project) takes the last
// session of the origin; every other window reads its own session storage.

import { readLocal, readSession } from '../platform/storage';
import { StorageKey } from '../platform/storageKeys';

export interface Project {
  id?: string;
  name?: string;
  path?: string;
  nameKey?: string;
  [field: string]: unknown;
}

export interface ManagerContact {
  name: string;
  contact: string;
  locked: boolean;
}

export interface SessionState {
  isAuthenticated: boolean;
  currentProject: Project | null;
  currentUser: string;
}

function parseObject(text: string | null): Record<string, unknown> | null {
  if (!text) return null;
  try {
    const value = JSON.parse(text) as unknown;
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

const kShellWindowKeys = ['popout', 'viewer', 'security', 'newProject', 'restoreEdit', 'projectPath'];

export function readSessionState(pageQuery: URLSearchParams, session = readSession, local = readLocal): SessionState {
  let isAuthenticated = session(StorageKey.auth) === 'true';
  let currentProject = parseObject(session(StorageKey.project)) as Project | null;
  let currentUser = session(StorageKey.user) || '';
  if (!isAuthenticated && kShellWindowKeys.some((key) => pageQuery.has(key))) {
    const last = parseObject(local(StorageKey.lastSession));
    if (last && last.auth === 'true') {
      isAuthenticated = true;
      currentProject = (last.project as Project) ?? null;
      currentUser = typeof last.user === 'string' ? last.user : '';
    }
  }
  const newProject = parseObject(pageQuery.get('newProject'));
  if (newProject) currentProject = newProject as Project;
  const projectPath = pageQuery.get('projectPath');
  if (projectPath && !newProject) currentProject = { ...(currentProject ?? {}), path: projectPath };
  return { isAuthenticated, currentProject, currentUser: currentUser || 'admin' };
}

export function readManagerContact(local = readLocal): ManagerContact {
  const info = parseObject(local(StorageKey.managerInfo));
  return {
    name: typeof info?.name === 'string' ? info.name : '',
    contact: typeof info?.contact === 'string' ? info.contact : '',
    locked: info?.locked === true,
  };
}

