// The edit selection the canvas, the quick style toolbar and the component list share.
import { create } from 'zustand';

import { canvasChose, clickEntry, keepExisting, kNoSelection, type ClickModifiers, type ListSelection } from '../tools/componentList/listSelection';

export interface EditSelectionStore extends ListSelection {
  // Bumped when the canvas chose a component, so the list shows it.
  revealed: number;
  click: (id: string, mods: ClickModifiers, order: readonly string[]) => void;
  fromCanvas: (id: string | null) => void;
  prune: (exists: (id: string) => boolean) => void;
  clear: () => void;
}

const pick = (s: ListSelection): ListSelection => ({ selected: s.selected, current: s.current, anchor: s.anchor });

export const useEditSelection = create<EditSelectionStore>()((set, get) => ({
  ...kNoSelection,
  revealed: 0,
  click: (id, mods, order) => set(clickEntry(pick(get()), id, mods, order)),
  fromCanvas: (id) => {
    const before = pick(get());
    const after = canvasChose(before, id);
    if (after === before) return;
    set({ ...after, revealed: id !== null ? get().revealed + 1 : get().revealed });
  },
  prune: (exists) => {
    const before = pick(get());
    const after = keepExisting(before, exists);
    if (after !== before) set(after);
  },
  clear: () => set(kNoSelection),
}));
