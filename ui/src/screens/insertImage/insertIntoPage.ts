// An insert lands on the active page (a template instance's source page) as one update; the
// records the canvas cannot draw keep their places.
import { applyComponentUpdate } from '../../canvas/editor/componentUpdate';
import { isDrawable } from '../../canvas/model/records';
import { shownComponents } from '../../canvas/model/templateBinding';
import { useProjectStore } from '../../session/project/projectStore';
import { imageComponentOf, type InsertResult } from './insertRules';

type ProjectStoreApi = Pick<typeof useProjectStore, 'getState'>;

export function insertIntoActivePage(result: InsertResult, markUnsaved: () => void, now = Date.now(), store: ProjectStoreApi = useProjectStore): boolean {
  const { pages, activePageId } = store.getState();
  if (!activePageId || !pages.some((p) => p.id === activePageId)) return false;
  const next = [...shownComponents(pages, activePageId).filter(isDrawable), imageComponentOf(result, now)];
  applyComponentUpdate(activePageId, next, false, markUnsaved, store);
  return true;
}
