// The 40-pixel bar under the header in edit mode on the graphic tab: the view switch, undo and
// redo, the selected component's style fields and the save state.
import { Redo2, Undo2 } from 'lucide-react';
import type { ReactNode } from 'react';

import { kEditActions, performAction, type ActionContext, type EditAction, type EditActionName } from '../../canvas/editor/actions/editActions';
import { useI18n } from '../../i18n/I18nProvider';
import { useProjectStore } from '../../session/project/projectStore';
import { StyleFields } from './StyleFields';
import { useListPanel } from '../../canvas/tools/componentList/listPanel';
import { componentEdits, useActiveComponents, useSelectedComponent } from './useComponentEdits';
import type { EditView } from './useEditView';
import './editToolbar.css';

const kToolbarActions = kEditActions.filter((a): a is EditAction & { toolbar: NonNullable<EditAction['toolbar']> } => a.toolbar !== undefined);
const kIcons: Partial<Record<EditActionName, ReactNode>> = { undo: <Undo2 size={16} />, redo: <Redo2 size={16} /> };

export interface QuickStyleToolbarProps {
  isEditMode: boolean;
  view: EditView;
  onView: (view: EditView) => void;
  // Where the undo and redo buttons act.
  editContext: () => ActionContext;
  saving: boolean;
  hasUnsavedChanges: boolean;
  setHasUnsavedChanges: (unsaved: boolean) => void;
  componentListShown: boolean;
}

export function QuickStyleToolbar(p: QuickStyleToolbarProps) {
  const { t } = useI18n();
  // The buttons follow the page history.
  useProjectStore((s) => s.history);
  const context = p.editContext();
  const selected = useSelectedComponent();
  // The list at its default place covers the bar's right end: the save state moves left of it.
  const hasComponents = useActiveComponents().length > 0;
  const listAtDefault = useListPanel((s) => s.open && s.position === null);
  const reserve = p.componentListShown && hasComponents && listAtDefault && p.view === 'page';
  const edits = componentEdits(() => p.setHasUnsavedChanges(true));
  const saveState = p.saving ? t('editToolbar.saving') : p.hasUnsavedChanges ? t('editToolbar.unsaved') : '';
  return (
    <div className={`tv-edit-toolbar${reserve ? ' list-beside' : ''}`} data-testid="edit-toolbar">
      <span className="tv-etb-views" role="group">
        <button type="button" className={`tv-etb-view${p.view === 'page' ? ' active' : ''}`} data-testid="view-graphic" onClick={() => p.onView('page')}>
          {t('view.graphicView')}
        </button>
        <button
          type="button"
          className={`tv-etb-view${p.view === 'wiresheet' ? ' active' : ''}`}
          data-testid="view-logic"
          disabled={!p.isEditMode}
          title={p.isEditMode ? undefined : t('editToolbar.logicInMonitoring')}
          onClick={() => p.onView('wiresheet')}
        >
          {t('view.logicDesign')}
        </button>
      </span>
      <span className="tv-etb-sep" />
      {kToolbarActions.map((action) => (
        <button
          key={action.name}
          type="button"
          className="tv-etb-btn"
          data-testid={action.toolbar.testId}
          title={t(action.toolbar.title)}
          disabled={!action.enabled(context)}
          onClick={() => performAction(action.name, p.editContext())}
        >
          {kIcons[action.name]}
        </button>
      ))}
      <span className="tv-etb-sep" />
      {p.view === 'page' &&
        (selected ? (
          <StyleFields component={selected} onChange={edits.replace} />
        ) : (
          <span className="tv-etb-empty" data-testid="etb-no-selection">
            {t('editToolbar.noSelection')}
          </span>
        ))}
      <span className="tv-etb-fill" />
      {p.isEditMode && saveState !== '' && (
        <span className={`tv-etb-save${p.saving ? ' saving' : ''}`} data-testid="etb-save-state">
          {saveState}
        </span>
      )}
    </div>
  );
}
