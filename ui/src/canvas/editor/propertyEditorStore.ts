// Which component the property editor is open on (one editor per window).
import { create } from 'zustand';

interface PropertyEditorState {
  componentId: string | null;
  open: (componentId: string) => void;
  close: () => void;
}

export const usePropertyEditor = create<PropertyEditorState>((set) => ({
  componentId: null,
  open: (componentId) => set({ componentId }),
  close: () => set({ componentId: null }),
}));

export const openPropertyEditor = (component: { id?: unknown }) => {
  if (typeof component.id === 'string') usePropertyEditor.getState().open(component.id);
};
