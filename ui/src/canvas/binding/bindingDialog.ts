// The page the binding wizard is open for; the title-bar button and the page menu open it.
import { create } from 'zustand';

export interface BindingDialogState {
  pageId: string | null;
  open: (pageId: string) => void;
  close: () => void;
}

export const useBindingDialog = create<BindingDialogState>()((set) => ({
  pageId: null,
  open: (pageId) => set({ pageId }),
  close: () => set({ pageId: null }),
}));
