// The property editor of the active page's component, opened from the canvas; the frame hands
// in the save, which stores the record with one undo step.
import { useEffect } from 'react';

import { isDrawable, shownComponents, type ComponentRecord } from '../../canvas/model';
import { useProjectStore } from '../../session/project/projectStore';
import { PropertyEditorDialog } from './PropertyEditorDialog';
import { usePropertyEditor } from '../../canvas/editor/propertyEditorStore';

export interface PropertyEditorHostProps {
  onSave: (component: ComponentRecord) => void;
  theme?: string;
}

export function PropertyEditorHost({ onSave, theme }: PropertyEditorHostProps) {
  const componentId = usePropertyEditor((s) => s.componentId);
  const close = usePropertyEditor((s) => s.close);
  const pages = useProjectStore((s) => s.pages);
  const activePageId = useProjectStore((s) => s.activePageId);
  const record =
    componentId === null ? undefined : shownComponents(pages, activePageId).find((c): c is ComponentRecord => isDrawable(c) && c.id === componentId);
  // Leaving edit mode, or the component gone with its page, ends the editing: it never reopens by itself.
  useEffect(() => () => usePropertyEditor.getState().close(), []);
  useEffect(() => {
    if (componentId !== null && !record) close();
  }, [componentId, record, close]);
  if (!record) return null;
  return (
    <PropertyEditorDialog
      key={componentId}
      component={record}
      pages={pages}
      theme={theme}
      onCancel={close}
      onSave={(edited) => {
        onSave(edited);
        close();
      }}
    />
  );
}
