// Which page dialog is open. The menus, keys, tabs and title bar open them; the page workspace
// shows them. `createOpen` is the page creation dialog's flag.
import { create } from 'zustand';

import type { RenameRequest } from './usePageActions';

export interface PageDialogsState {
  createOpen: boolean;
  managerOpen: boolean;
  rename: RenameRequest | null;
  // Pages of the "위치이동" dialog opened from a tab's menu.
  move: string[] | null;
  openCreate: () => void;
  closeCreate: () => void;
  setManager: (open: boolean) => void;
  setRename: (request: RenameRequest | null) => void;
  setMove: (ids: string[] | null) => void;
}

export const usePageDialogs = create<PageDialogsState>()((set) => ({
  createOpen: false,
  managerOpen: false,
  rename: null,
  move: null,
  openCreate: () => set({ createOpen: true }),
  closeCreate: () => set({ createOpen: false }),
  setManager: (managerOpen) => set({ managerOpen }),
  setRename: (rename) => set({ rename }),
  setMove: (move) => set({ move }),
}));
