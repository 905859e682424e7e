// Every page list operation of the main view: the model's rule, then the undo entry, the store,
// the unsaved mark and the toast, with the dialogs that ask first.
import { useMemo, useRef } from 'react';

import { openTextFiles } from '../../api/fileDialogs';
import {
  canvasSize,
  canvasSizeText,
  createPages as createPagesRule,
  deletePages,
  descendantIds,
  dropPage,
  duplicatePage as duplicatePageRule,
  importTemplatePage,
  keepOnlyActive,
  kTemplateExtension,
  movePage as movePageRule,
  pageName,
  parseCanvasSize,
  parseTemplate,
  removeTagBindings as removeTagBindingsRule,
  renamePage as renamePageRule,
  renamePages as renamePagesRule,
  replaceWithNewPage,
  saveComponentSettings as saveComponentRule,
  setCanvasSize,
  setPageTitle,
  setParent,
  setStartPage as setStartPageRule,
  templateFileName,
  templateNameFromPath,
  templateText,
  TemplateError,
  titleComponent,
  type ComponentRecord,
  type CreatePageOptions,
  type PageDescription,
  type PageListState,
  type PageRecord,
} from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { useDialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import { saveFile } from '../../notifications/saveExport';
import { useToast } from '../../notifications/ToastProvider';
import { isDesktop } from '../../platform/desktop';
import { useProjectStore } from '../../session/project/projectStore';
import { fill } from '../../i18n/translate';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export interface PageActionDeps {
  setHasUnsavedChanges: (unsaved: boolean) => void;
  // Asked for the rename dialogs the frame shows.
  openRename?: (request: RenameRequest) => void;
  now?: () => number;
  // The browser's own confirmation (close all asks with it).
  confirm?: (message: string) => boolean;
}

export interface RenameRequest {
  kind: 'page' | 'title';
  pageId: string;
  name: string;
  icon?: string;
  isFolder?: boolean;
}

export type PageActions = ReturnType<typeof usePageActions>;

// Picks files in a browser, where no shell dialog exists.
function pickBrowserFiles(): Promise<Array<{ filePath: string; content: string }>> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.multiple = true;
    input.accept = `.${kTemplateExtension}`;
    input.onchange = async () => {
      const files = Array.from(input.files ?? []);
      resolve(await Promise.all(files.map(async (file) => ({ filePath: file.name, content: await file.text() }))));
    };
    input.click();
  });
}


export function usePageActions(deps: PageActionDeps) {
  const { t } = useI18n();
  const toast = useToast();
  const dialogs = useDialogs();
  const latest = useRef({ deps, t, toast, dialogs });
  latest.current = { deps, t, toast, dialogs };

  return useMemo(() => {
    const ctx = () => latest.current;
    const now = () => (ctx().deps.now ?? Date.now)();
    const tr = (key: string, values: Record<string, string | number> = {}) => fill(ctx().t(key), values);
    const store = () => useProjectStore.getState();
    const listState = (): PageListState => {
      const s = store();
      return { pages: s.pages, activePageId: s.activePageId, startupPageId: s.startupPageId };
    };
    // One edit: the undo entry of the list before it, then the new state, marked unsaved.
    const commit = (next: PageListState | null) => {
      if (!next) return false;
      const s = store();
      if (next.pages === s.pages && next.activePageId === s.activePageId && next.startupPageId === s.startupPageId) return false;
      if (next.pages !== s.pages) s.pushUndo();
      s.patch({ pages: next.pages, activePageId: next.activePageId, startupPageId: next.startupPageId });
      ctx().deps.setHasUnsavedChanges(true);
      return true;
    };
    const commitPages = (pages: PageRecord[] | null) => pages !== null && commit({ ...listState(), pages });
    const findPage = (id: string) => store().pages.find((p) => p.id === id);

    const createPages = (input: string | readonly PageDescription[], options: CreatePageOptions = {}) =>
      commit(createPagesRule(listState(), input, options, now()));

    const removeWithCheck = (id: string) => {
      const page = findPage(id);
      const name = pageName(page) || tr('pages.defaultName');
      const count = descendantIds(store().pages, [id]).length;
      ctx().dialogs.showConfirm({
        title: tr('pages.deleteTitle', { name }),
        message: count > 0 ? tr('pages.deleteCascadeMessage', { name, count }) : tr('pages.deleteMessage', { name }),
        type: 'danger',
        confirmText: tr('pages.delete'),
        onConfirm: () => commit(deletePages(listState(), [id]).state),
      });
    };

    const exportTemplate = async (page: PageRecord) => {
      const fileName = templateFileName(pageName(page));
      const content = templateText(page);
      try {
        const outcome = await saveFile({
          name: fileName,
          data: content,
          type: 'application/json',
          title: tr('pages.saveTemplateTitle'),
          filters: [{ name: tr('pages.templateFilter'), extensions: [kTemplateExtension] }],
        });
        if (outcome.saved === 'cancelled') return;
        ctx().toast.success(tr('pages.templateSaved'));
      } catch (error) {
        ctx().toast.error(tr('pages.templateSaveFailed'), messageOf(error));
      }
    };

    const importTemplateContent = (text: string, name: string) => {
      try {
        const template = parseTemplate(text, name);
        commit(importTemplatePage(listState(), template.name, template.components, now()));
      } catch (error) {
        const detail = error instanceof TemplateError ? tr(error.message) : messageOf(error);
        ctx().toast.error(tr('pages.templateParseFailed'), detail);
      }
    };

    const importTemplates = async () => {
      try {
        let files: Array<{ filePath: string; content: string }>;
        if (isDesktop) {
          const reply = await openTextFiles({
            title: tr('pages.openTemplateTitle'),
            filters: [{ name: tr('pages.templateFilter'), extensions: [kTemplateExtension] }],
          });
          if (!reply || reply.canceled) return;
          files = reply.files ?? [];
        } else {
          files = await pickBrowserFiles();
        }
        for (const file of files) importTemplateContent(file.content, templateNameFromPath(file.filePath));
      } catch (error) {
        showMessage(tr('pages.templateOpenFailed', { message: messageOf(error) }));
      }
    };

    const setStartPage = (id: string) => {
      const page = findPage(id);
      const s = store();
      s.pushUndo();
      s.patch({ ...setStartPageRule(listState(), id) });
      ctx().deps.setHasUnsavedChanges(true);
      ctx().toast.success(tr('pages.startPageSet', { name: pageName(page) || tr('pages.currentPage') }));
    };

    const promptCanvasSize = () => {
      const id = store().activePageId;
      const page = findPage(id);
      if (!page) return;
      const { width, height } = canvasSize(page);
      const size = canvasSizeText(width, height);
      ctx().dialogs.showPrompt({
        title: tr('pages.canvasSizeTitle'),
        label: tr('pages.canvasSizeLabel', { size }),
        defaultValue: size,
        onConfirm: (text) => {
          const answer = parseCanvasSize(text);
          if (!answer.ok) {
            ctx().toast.error(tr('pages.canvasSizeInvalid'));
            return;
          }
          commit(setCanvasSize(listState(), id, answer.width, answer.height));
          ctx().toast.success(tr('pages.canvasSizeChanged', { width: answer.width, height: answer.height }));
        },
      });
    };

    return {
      createPages,
      deletePage: removeWithCheck,
      deleteActivePage: () => {
        const id = store().activePageId;
        if (findPage(id)) removeWithCheck(id);
      },
      duplicatePage: (page: PageRecord) => {
        if (commit(duplicatePageRule(listState(), page.id, (name) => tr('pages.copySuffix', { name }), now())))
          ctx().toast.success(tr('pages.duplicated', { name: pageName(page) }));
      },
      exportTemplate,
      exportTemplates: async (pages: readonly PageRecord[]) => {
        for (const page of pages) await exportTemplate(page);
      },
      importTemplates,
      importTemplateContent,
      movePage: (id: string, direction: 'up' | 'down') => commit(movePageRule(listState(), id, direction)),
      dropPage: (draggedId: string, targetId: string) => commit(dropPage(listState(), draggedId, targetId)),
      // A page (not a folder) dropped on a folder goes into it.
      dropIntoFolder: (draggedId: string, folderId: string) => {
        const page = findPage(draggedId);
        const folder = findPage(folderId);
        if (!page || page.isFolder || !folder?.isFolder) return false;
        if (!commit(setParent(listState(), [draggedId], folderId))) return false;
        ctx().toast.success(tr('pages.movedToFolder', { page: pageName(page), folder: pageName(folder) }));
        return true;
      },
      setStartPage,
      setActiveStartPage: () => {
        const id = store().activePageId;
        if (findPage(id)) setStartPage(id);
      },
      renamePage: (id: string, name: string, icon?: string) => commit(renamePageRule(listState(), id, name, icon)),
      renamePages: (names: ReadonlyMap<string, string>) => {
        const { state, count } = renamePagesRule(listState(), names);
        if (count > 0) commit(state);
        ctx().toast.success(tr('pages.renamedCount', { count }));
      },
      movePagesUnder: (ids: readonly string[], parentId: string | null) => {
        const next = setParent(listState(), ids, parentId);
        if (!next) return false;
        commit(next);
        ctx().toast.success(tr('pages.movedCount', { count: ids.length }));
        return true;
      },
      deleteSelected: (ids: readonly string[], done?: () => void) => {
        ctx().dialogs.showConfirm({
          title: tr('pages.multiDeleteTitle'),
          message: tr('pages.multiDeleteMessage', { count: ids.length }),
          type: 'danger',
          onConfirm: () => {
            commit(deletePages(listState(), ids).state);
            ctx().toast.success(tr('pages.deletedCount', { count: ids.length }));
            done?.();
          },
        });
      },
      deleteAll: () => {
        ctx().dialogs.showConfirm({
          title: tr('pages.deleteAllTitle'),
          message: tr('pages.deleteAllMessage'),
          type: 'danger',
          confirmText: tr('pages.delete'),
          onConfirm: () => {
            commit(replaceWithNewPage(now()));
            ctx().toast.success(tr('pages.allDeleted'));
          },
        });
      },
      closeAll: () => {
        if (store().pages.length <= 1) {
          ctx().toast.info(tr('pages.noPagesToClose'));
          return;
        }
        const ask = ctx().deps.confirm ?? ((message: string) => window.confirm(message));
        if (!ask(tr('pages.closeAllConfirm'))) return;
        if (commit(keepOnlyActive(listState()))) ctx().toast.success(tr('pages.allClosed'));
      },
      promptCanvasSize,
      removeTagBindings: (ids: readonly string[]) => commitPages(removeTagBindingsRule(store().pages, ids)),
      saveComponentSettings: (component: ComponentRecord) => commitPages(saveComponentRule(store().pages, store().activePageId, component)),
      // The title bar's click: the title component's text, else the page's name.
      editTitle: () => {
        const id = store().activePageId;
        const page = findPage(id);
        if (!page) return;
        const title = titleComponent(store().pages, id);
        const open = ctx().deps.openRename;
        if (title) open?.({ kind: 'title', pageId: id, name: typeof title.text === 'string' ? title.text : '' });
        else open?.({ kind: 'page', pageId: id, name: pageName(page), icon: typeof page.icon === 'string' ? page.icon : undefined, isFolder: !!page.isFolder });
      },
      setTitle: (pageId: string, text: string) => commitPages(setPageTitle(store().pages, pageId, text)),
      selectPage: (id: string) => {
        const page = findPage(id);
        if (page && !page.isFolder) store().patch({ activePageId: id, viewMode: 'page' });
      },
    };
  }, []);
}
