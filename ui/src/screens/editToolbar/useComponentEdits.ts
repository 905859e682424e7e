// The toolbar's and the list's changes of the active page: each is one update of the page's
// component list with its undo step, as the canvas's own edits are.
import { useMemo } from 'react';

import { applyComponentUpdate } from '../../canvas/editor/componentUpdate';
import { useEditSelection } from '../../canvas/editor/editSelection';
import { isDrawable, shownComponents, type ComponentRecord } from '../../canvas/model';
import { useProjectStore } from '../../session/project/projectStore';

export function useActiveComponents(): ComponentRecord[] {
  const pages = useProjectStore((s) => s.pages);
  const activePageId = useProjectStore((s) => s.activePageId);
  return useMemo(() => shownComponents(pages, activePageId).filter(isDrawable), [pages, activePageId]);
}

export function useSelectedComponent(): ComponentRecord | undefined {
  const components = useActiveComponents();
  const current = useEditSelection((s) => s.current);
  return current === null ? undefined : components.find((c) => c.id === current);
}

export function componentEdits(markUnsaved: () => void) {
  const drawn = () => {
    const s = useProjectStore.getState();
    return { pageId: s.activePageId, list: shownComponents(s.pages, s.activePageId).filter(isDrawable) };
  };
  return {
    // The component replaced by its edited copy; it stays selected (same id).
    replace: (next: ComponentRecord, continuous: boolean) => {
      const { pageId, list } = drawn();
      applyComponentUpdate(pageId, list.map((c) => (c.id === next.id ? next : c)), continuous, markUnsaved);
    },
    remove: (ids: readonly string[]) => {
      const gone = new Set(ids);
      const { pageId, list } = drawn();
      if (!list.some((c) => gone.has(c.id))) return;
      applyComponentUpdate(pageId, list.filter((c) => !gone.has(c.id)), false, markUnsaved);
      useEditSelection.getState().clear();
    },
  };
}
