// The canvas's update(components, isContinuous): one undo step (a run of continuous edits is one),
// then the list goes back through the template writer to the page it came from.
import { writeComponents } from '../model/templateBinding';
import { useProjectStore } from '../../session/project/projectStore';

export type ProjectStoreApi = Pick<typeof useProjectStore, 'getState'>;

export function applyComponentUpdate(
  pageId: string,
  components: readonly unknown[],
  isContinuous: boolean,
  markUnsaved: () => void,
  store: ProjectStoreApi = useProjectStore,
): void {
  const s = store.getState();
  s.pushUndo(isContinuous);
  s.setPages(writeComponents(s.pages, pageId, components));
  markUnsaved();
}

// A drawing fitting its own box (a Text to its text) is no edit: no undo step, no unsaved mark.
export function applyAutomaticUpdate(pageId: string, components: readonly unknown[], store: ProjectStoreApi = useProjectStore): void {
  const s = store.getState();
  s.setPages(writeComponents(s.pages, pageId, components));
}

// Undo and redo of the frame's keys and the edit menu; true when something changed.
export const undoPages = (store: ProjectStoreApi = useProjectStore) => store.getState().undo();
export const redoPages = (store: ProjectStoreApi = useProjectStore) => store.getState().redo();
