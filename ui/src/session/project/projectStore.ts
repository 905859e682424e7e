// The main view's project state: what the project files hold while the project is open.
import { create } from 'zustand';

import type { PageRecord } from './activePage';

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

export const useProjectStore = create<ProjectStore>()((set) => ({
  ...kInitialProjectContent,
  setPages: (pages) => set({ pages }),
  setActivePageId: (activePageId) => set({ activePageId }),
  setStartupPageId: (startupPageId) => set({ startupPageId }),
  setWireData: (wireData) => set({ wireData }),
  setHistoryModels: (historyModels) => set({ historyModels }),
  setReportModels: (reportModels) => set({ reportModels }),
  setAlarmRules: (alarmRules) => set({ alarmRules }),
  patch: (partial) => set(partial),
}));
