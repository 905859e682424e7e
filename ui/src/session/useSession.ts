// The window's session as the main view uses it: the one session store, and the manager contact.
import { useCallback, useState } from 'react';

import { readManagerContact, type Project } from './sessionState';
import { useSessionStore } from './sessionStore';

export { readManagerContact, readSessionState } from './sessionState';
export type { ManagerContact, Project, SessionState } from './sessionState';

// The page query is read when the store is made (the window's own address); the parameter stays
// for callers that pass it.
export function useSession(_pageQuery?: URLSearchParams) {
  const state = useSessionStore();
  const [manager, setManager] = useState(() => readManagerContact());
  const setCurrentProject = useCallback((project: Project | null) => state.setCurrentProject(project), [state]);
  return {
    isAuthenticated: state.isAuthenticated,
    currentProject: state.currentProject,
    currentUser: state.currentUser,
    manager,
    setAuthenticated: state.setAuthenticated,
    setCurrentProject,
    setCurrentUser: state.setCurrentUser,
    setManager,
  };
}
