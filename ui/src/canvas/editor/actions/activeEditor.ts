// The page canvas that is being edited, for the views outside it (the menu bar, the window's
// keys): one canvas edits at a time.
import { create } from 'zustand';

import type { CanvasEditor } from './editActions';

interface ActiveEditorState {
  editor: CanvasEditor | undefined;
}

export const useActiveEditor = create<ActiveEditorState>(() => ({ editor: undefined }));

// Makes the editor the active one; the returned function takes it away again unless another
// took its place since.
export function activateEditor(editor: CanvasEditor): () => void {
  useActiveEditor.setState({ editor });
  return () => {
    if (useActiveEditor.getState().editor === editor) useActiveEditor.setState({ editor: undefined });
  };
}
