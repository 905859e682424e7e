// The update state of a window: the prompt (independent of the session, so a download started
// before a logout still shows its progress), the last info with an update for the menu, and
// whether a check is running.
import { create } from 'zustand';

import { kHidden, promptReducer, type PromptEvent, type PromptState, type UpdateInfo } from './updateRules';

interface UpdateStore {
  prompt: PromptState;
  kept: UpdateInfo | null;
  checking: boolean;
  dispatch: (event: PromptEvent) => void;
  keep: (info: UpdateInfo) => void;
  dismiss: () => void;
  setChecking: (checking: boolean) => void;
}

export const useUpdateStore = create<UpdateStore>((set) => ({
  prompt: kHidden,
  kept: null,
  checking: false,
  dispatch: (event) => set((s) => ({ prompt: promptReducer(s.prompt, event) })),
  keep: (info) => set({ kept: info.hasUpdate ? info : null }),
  dismiss: () => set({ kept: null }),
  setChecking: (checking) => set({ checking }),
}));
