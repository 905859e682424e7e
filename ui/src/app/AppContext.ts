import { createContext, useContext } from 'react';

import type { TagPoller } from '../polling/useTagPoller';
import type { SettingsStore } from '../settings/useSettingsStore';
import type { Mode } from '../platform/storageKeys';
import type { SaveOutcome } from '../session/project/saveOutcome';
import type { Project } from '../session/useSession';
import type { WindowRole } from './windowRole';

// What the main view offers the screens and dialogs below it.
export interface AppContextValue {
  role: WindowRole;
  isEditMode: boolean;
  currentUser: string;
  currentProject: Project | null;
  settings: SettingsStore;
  poller: TagPoller;
  hasUnsavedChanges: boolean;
  setHasUnsavedChanges: (unsaved: boolean) => void;
  switchMode: () => void;
  launchViewer: () => void;
  // restore: the automatic login after the window's page ended, back to the route it showed.
  onLogin: (project: Project | null, user: string, mode?: Mode, restore?: boolean) => void;
  // Ends the session in this window (and, by its broadcast, in every window).
  logout: () => void;
  // Writes the open project's files now; says whether anything was saved.
  forceSave: () => Promise<SaveOutcome>;
  openProjectManager: () => void;
  openNewProject: () => void;
  // The system settings dialog, from the menu or the login screen.
  openSystemSettings: () => void;
  activePage: string;
  setActivePage: (pageId: string) => void;
}

export type { SaveOutcome };

export const AppContext = createContext<AppContextValue | null>(null);

export function useApp(): AppContextValue {
  const value = useContext(AppContext);
  if (!value) throw new Error('useApp must be used within MainApp');
  return value;
}
