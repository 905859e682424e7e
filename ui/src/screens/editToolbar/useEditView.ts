// The page area's view in edit mode: the page or the wire sheet. Opening the wire sheet closes the
// sidebar, going back to the page opens it; leaving edit mode always returns to the page.
import { useEffect } from 'react';

import { setCanvasShown } from '../../canvas/editor/windowServices';
import { useProjectStore } from '../../session/project/projectStore';

export type EditView = 'page' | 'wiresheet';

export function useEditView(isEditMode: boolean, setSidebarOpen: (open: boolean) => void) {
  const viewMode = useProjectStore((s) => s.viewMode);
  useEffect(() => {
    if (!isEditMode && useProjectStore.getState().viewMode !== 'page') useProjectStore.getState().patch({ viewMode: 'page' });
  }, [isEditMode]);
  // Symbol animations pause while the wire sheet covers the canvas.
  useEffect(() => {
    setCanvasShown(window, viewMode !== 'wiresheet');
    (window as { __isWireSheetVisible?: boolean }).__isWireSheetVisible = viewMode === 'wiresheet';
  }, [viewMode]);
  const chooseView = (view: EditView) => {
    if (view === useProjectStore.getState().viewMode) return;
    useProjectStore.getState().patch({ viewMode: view });
    setSidebarOpen(view === 'page');
  };
  return { viewMode, chooseView };
}
