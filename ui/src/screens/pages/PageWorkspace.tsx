// The graphic screen's page part: tabs (edit mode), the title bar, the canvas slot and the page
// dialogs (manager, rename, move).
import type { ReactNode } from 'react';

import { pageName, shownComponents, titleComponent, type PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { useProjectStore } from '../../session/project/projectStore';
import { AlarmButton, BindingButton } from './parts';
import { useBindingDialog } from '../../canvas/binding/bindingDialog';
import { MovePagesDialog } from './MovePagesDialog';
import type { PageMenuHandlers } from './PageContextMenu';
import { PageManagerDialog } from './PageManagerDialog';
import { PageRenameDialog } from './PageRenameDialog';
import { PageTabs } from './PageTabs';
import { usePageDialogs } from './pageDialogs';
import './pages.css';
import type { PageActions } from './usePageActions';

export interface PageWorkspaceProps {
  isEditMode: boolean;
  actions: PageActions;
  onChoose: (page: PageRecord) => void;
  // The canvas of the active page, once it is built.
  children?: ReactNode;
}

export function pageMenuHandlers(actions: PageActions): PageMenuHandlers {
  const dialogs = usePageDialogs.getState();
  return {
    saveTemplate: (page) => void actions.exportTemplate(page),
    rename: (page) => dialogs.setRename({ kind: 'page', pageId: page.id, name: pageName(page), icon: typeof page.icon === 'string' ? page.icon : undefined, isFolder: !!page.isFolder }),
    move: (page) => dialogs.setMove([page.id]),
    setStart: (page) => actions.setStartPage(page.id),
    binding: (page) => useBindingDialog.getState().open(page.id),
    duplicate: (page) => actions.duplicatePage(page),
    remove: (page) => actions.deletePage(page.id),
  };
}

// The title bar's text: the page's title component, else the page name.
function titleText(pages: readonly PageRecord[], page: PageRecord): string {
  const title = titleComponent(pages, page.id);
  return title && typeof title.text === 'string' ? title.text : pageName(page);
}

export function PageWorkspace({ isEditMode, actions, onChoose, children }: PageWorkspaceProps) {
  const { t } = useI18n();
  const pages = useProjectStore((s) => s.pages);
  const activePageId = useProjectStore((s) => s.activePageId);
  const startupPageId = useProjectStore((s) => s.startupPageId);
  const loading = useProjectStore((s) => s.isProjectLoading);
  const dialogs = usePageDialogs();
  const active = pages.find((page) => page.id === activePageId);
  const menu = pageMenuHandlers(actions);

  // A project being read has no pages yet: that is not an empty project.
  if (pages.length === 0 && loading) return <div className="tv-page-workspace" data-testid="pages-loading" />;
  if (pages.length === 0) {
    return (
      <div className="tv-no-pages" data-testid="no-pages">
        <div>{t('app.noPages')}</div>
        <div className="tv-no-pages-hint">{t(isEditMode ? 'app.addPageToStart' : 'app.enterEditModeToAdd')}</div>
        {isEditMode && (
          <button type="button" className="tv-page-add" data-testid="page-add" onClick={dialogs.openCreate}>
            {t('pages.addPage')}
          </button>
        )}
      </div>
    );
  }

  const title = active ? titleText(pages, active) : '';
  return (
    <div className="tv-page-workspace" data-testid="page-workspace">
      {isEditMode && (
        <PageTabs
          pages={pages}
          activePageId={activePageId}
          startupPageId={startupPageId}
          isEditMode
          actions={actions}
          menu={menu}
          onChoose={onChoose}
          onAddPage={dialogs.openCreate}
          onOpenManager={() => dialogs.setManager(true)}
        />
      )}
      {active && (isEditMode || title !== '') && (
        <div className="tv-page-title-row">
          <AlarmButton />
          <div
            className={`tv-page-title${isEditMode ? ' editable' : ''}`}
            data-testid="page-title"
            data-components={shownComponents(pages, active.id).length}
            onClick={isEditMode ? actions.editTitle : undefined}
          >
            {title}
          </div>
          {isEditMode && <BindingButton pages={pages} page={active} />}
        </div>
      )}
      <div className="tv-page-canvas" data-testid="page-canvas" data-page-id={activePageId}>
        {children}
      </div>
      {dialogs.managerOpen && (
        <PageManagerDialog
          pages={pages}
          activePageId={activePageId}
          startupPageId={startupPageId}
          actions={actions}
          onRename={menu.rename}
          onClose={() => dialogs.setManager(false)}
        />
      )}
      {dialogs.rename && (
        <PageRenameDialog
          key={dialogs.rename.pageId + dialogs.rename.kind}
          request={dialogs.rename}
          onCancel={() => dialogs.setRename(null)}
          onConfirm={(name, icon) => {
            const request = dialogs.rename!;
            if (request.kind === 'title') actions.setTitle(request.pageId, name);
            else actions.renamePage(request.pageId, name, icon);
            dialogs.setRename(null);
          }}
        />
      )}
      {dialogs.move && (
        <MovePagesDialog
          pages={pages}
          selected={dialogs.move}
          onCancel={() => dialogs.setMove(null)}
          onApply={(parentId) => {
            if (actions.movePagesUnder(dialogs.move!, parentId)) dialogs.setMove(null);
          }}
        />
      )}
    </div>
  );
}
