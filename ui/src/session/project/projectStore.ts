// The main view's project state: what the project files hold while the project is open.
import { create } from 'zustand';

import { chooseActivePage, type PageRecord } from './activePage';
import { kEmptyHistory, pushUndo, redoStep, undoStep, type UndoHistory } from './undoHistory';

export interface ProjectContentState {
  isProjectLoading: boolean;
  pages: PageRecord[];
  activePageId: string;
  startupPageId: string;
  viewMode: 'page' | 'wiresheet';
  wireData: Record<string, unknown>;
  historyModels: unknown[];
  reportModels: unknown[];
  alarmRules: unknown[];
}

export interface ProjectStore extends ProjectContentState {
  setPages: (pages: PageRecord[]) => void;
  setActivePageId: (id: string) => void;
  setStartupPageId: (id: string) => void;
  setWireData: (wire: Record<string, unknown>) => void;
  setHistoryModels: (models: unknown[]) => void;
  setReportModels: (models: unknown[]) => void;
  setAlarmRules: (rules: unknown[]) => void;
  patch: (partial: Partial<ProjectContentState>) => void;
  // Undo of the page list: every edit calls pushUndo before it changes the pages.
  history: UndoHistory;
  pushUndo: (continuous?: boolean) => void;
  undo: () => boolean;
  redo: () => boolean;
  clearHistory: () => void;
}

export const kInitialProjectContent: ProjectContentState = {
  isProjectLoading: true,
  pages: [],
  activePageId: 'main',
  startupPageId: '',
  viewMode: 'page',
  wireData: {},
  historyModels: [],
  reportModels: [],
  alarmRules: [],
};

// The active page after an undo or redo: the same one while it still exists.
function keptActive(pages: readonly PageRecord[], activePageId: string): string {
  return pages.some((page) => page.id === activePageId) ? activePageId : (chooseActivePage(pages, { windowPageId: null }) ?? '');
}

// The clock comes in so a test drives the continuous-edit window.
export const createProjectStore = (now: () => number = Date.now) =>
  create<ProjectStore>()((set, get) => ({
    ...kInitialProjectContent,
    setPages: (pages) => set({ pages }),
    setActivePageId: (activePageId) => set({ activePageId }),
    setStartupPageId: (startupPageId) => set({ startupPageId }),
    setWireData: (wireData) => set({ wireData }),
    setHistoryModels: (historyModels) => set({ historyModels }),
    setReportModels: (reportModels) => set({ reportModels }),
    setAlarmRules: (alarmRules) => set({ alarmRules }),
    patch: (partial) => set(partial),
    history: kEmptyHistory,
    pushUndo: (continuous = false) => set((s) => ({ history: pushUndo(s.history, s.pages, now(), continuous) })),
    undo: () => {
      const step = undoStep(get().history, get().pages);
      if (step) set({ pages: step.pages, history: step.history, activePageId: keptActive(step.pages, get().activePageId) });
      return step !== null;
    },
    redo: () => {
      const step = redoStep(get().history, get().pages);
      if (step) set({ pages: step.pages, history: step.history, activePageId: keptActive(step.pages, get().activePageId) });
      return step !== null;
    },
    clearHistory: () => set({ history: kEmptyHistory }),
  }));

export const useProjectStore = createProjectStore();

// Settles once the current project has been read. A save asked for meanwhile waits for it, so it
// never writes the empty content the store holds while the files are read.
export function projectLoaded(store: Pick<typeof useProjectStore, 'getState' | 'subscribe'> = useProjectStore): Promise<void> {
  if (!store.getState().isProjectLoading) return Promise.resolve();
  return new Promise((resolve) => {
    const stop = store.subscribe((s) => {
      if (s.isProjectLoading) return;
      stop();
      resolve();
    });
  });
}
