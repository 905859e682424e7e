// The logic designer window for the current page (the first page when none is active); with no
// page the menu only says so.
import { useEffect } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useToast } from '../../notifications/ToastProvider';
import { ConnectedWireSheet } from '../../screens/wiresheet/ConnectedWireSheet';
import { LogicDesignerWindow } from '../../screens/wiresheet/LogicDesignerWindow';
import { useProjectStore } from '../../session/project/projectStore';
import { useApp } from '../AppContext';
import { useFeatureDialog } from './featureDialogs';

export function LogicDesignerHost() {
  const [open, close] = useFeatureDialog('logicDesigner');
  const { t } = useI18n();
  const toast = useToast();
  const app = useApp();
  const pages = useProjectStore((s) => s.pages);
  const activePageId = useProjectStore((s) => s.activePageId);
  const pageId = pages.some((p) => p.id === activePageId) ? activePageId : pages[0]?.id;
  useEffect(() => {
    if (open && !pageId) {
      toast.warning(t('ws.noPage'));
      close();
    }
  }, [open, pageId]);
  if (!open || !pageId) return null;
  const title = t('menu.tools_logic_designer');
  return (
    <LogicDesignerWindow title={title === 'menu.tools_logic_designer' ? '로직 설계' : title} onClose={close}>
      <ConnectedWireSheet
        pageId={String(pageId)}
        isEditMode={app.isEditMode}
        theme={app.settings.globalTheme === 'light' ? 'light' : 'dark'}
        onChanged={() => app.setHasUnsavedChanges(true)}
      />
    </LogicDesignerWindow>
  );
}
