// An insert lands on the active page (a template instance's source page) as one update; the
// records the canvas cannot draw keep their places.
import { applyComponentUpdate } from '../../canvas/editor/componentUpdate';
import { isDrawable } from '../../canvas/model/records';
import { shownComponents } from '../../canvas/model/templateBinding';
import { useProjectStore } from '../../session/project/projectStore';
import { imageComponentOf, type InsertResult } from './insertRules';

export function insertIntoActivePage(result: InsertResult, markUnsaved: () => void, now = Date.now()): boolean {
  const { pages, activePageId } = useProjectStore.getState();
  if (!activePageId || !pages.some((p) => p.id === activePageId)) return false;
  applyComponentUpdate(activePageId, [...shownComponents(pages, activePageId).filter(isDrawable), imageComponentOf(result, now)], false, markUnsaved);
  return true;
}
