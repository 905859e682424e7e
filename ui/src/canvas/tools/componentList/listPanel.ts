// The component list panel's own state, which the canvas reads too (it keeps its view clear of
// the open panel).
import { create } from 'zustand';

import type { Point } from './listRules';

export interface ListPanelStore {
  open: boolean;
  // null: the default place, 240 pixels from the right edge and 80 from the top.
  position: Point | null;
  collapsed: Record<string, boolean>;
  setOpen: (open: boolean) => void;
  setPosition: (position: Point | null) => void;
  setCollapsed: (type: string, collapsed: boolean) => void;
}

export const useListPanel = create<ListPanelStore>()((set) => ({
  open: false,
  position: null,
  collapsed: {},
  setOpen: (open) => set({ open }),
  setPosition: (position) => set({ position }),
  setCollapsed: (type, collapsed) => set((s) => ({ collapsed: { ...s.collapsed, [type]: collapsed } })),
}));
