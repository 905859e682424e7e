// The window's session in one store: who is logged in and which project it shows. Every part of
// the window reads it from here, so a logout (here, from the server or from another window)
// reaches them all at once.
import { useStore } from 'zustand';
import { createStore, type StoreApi } from 'zustand/vanilla';

import { readSessionState, type Project, type SessionState } from './sessionState';

export interface SessionStoreState extends SessionState {
  setAuthenticated: (isAuthenticated: boolean) => void;
  setCurrentProject: (project: Project | null) => void;
  setCurrentUser: (user: string) => void;
  // Unauthenticated, no current project.
  signOut: () => void;
}

export function createSessionStore(initial: SessionState): StoreApi<SessionStoreState> {
  return createStore<SessionStoreState>()((set) => ({
    ...initial,
    setAuthenticated: (isAuthenticated) => set({ isAuthenticated }),
    setCurrentProject: (currentProject) => set({ currentProject }),
    setCurrentUser: (user) => set({ currentUser: user || 'admin' }),
    signOut: () => set({ isAuthenticated: false, currentProject: null }),
  }));
}

const kNoWindowState: SessionState = { isAuthenticated: false, currentProject: null, currentUser: 'admin' };

export const sessionStore: StoreApi<SessionStoreState> = createSessionStore(
  typeof window !== 'undefined' ? readSessionState(new URLSearchParams(window.location.search)) : kNoWindowState,
);

export function useSessionStore(): SessionStoreState;
export function useSessionStore<T>(select: (state: SessionStoreState) => T): T;
export function useSessionStore<T>(select?: (state: SessionStoreState) => T) {
  return useStore(sessionStore, select ?? ((s: SessionStoreState) => s as unknown as T));
}
