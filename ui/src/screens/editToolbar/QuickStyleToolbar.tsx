// The 40-pixel bar under the header in edit mode on the graphic tab: the view switch, undo and
// redo, the selected component's style fields and the save state.
import { Redo2, Undo2 } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import { useProjectStore } from '../../session/project/projectStore';
import { StyleFields } from './StyleFields';
import { useListPanel } from './listPanel';
import { componentEdits, useActiveComponents, useSelectedComponent } from './useComponentEdits';
import type { EditView } from './useEditView';
import './editToolbar.css';

export interface QuickStyleToolbarProps {
  isEditMode: boolean;
  view: EditView;
  onView: (view: EditView) => void;
  onUndo: () => void;
  onRedo: () => void;
  saving: boolean;
  hasUnsavedChanges: boolean;
  setHasUnsavedChanges: (unsaved: boolean) => void;
  componentListShown: boolean;
}

export function QuickStyleToolbar(p: QuickStyleToolbarProps) {
  const { t } = useI18n();
  const canUndo = useProjectStore((s) => s.history.undo.length > 0);
  const canRedo = useProjectStore((s) => s.history.redo.length > 0);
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
      <button type="button" className="tv-etb-btn" data-testid="etb-undo" title={t('editToolbar.undo')} disabled={!canUndo} onClick={p.onUndo}>
        <Undo2 size={16} />
      </button>
      <button type="button" className="tv-etb-btn" data-testid="etb-redo" title={t('editToolbar.redo')} disabled={!canRedo} onClick={p.onRedo}>
        <Redo2 size={16} />
      </button>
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
