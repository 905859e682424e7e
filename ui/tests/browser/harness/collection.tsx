// The collection model editor on a page of its own, on the project state of the main view: its
// changes go through the project files' writer, whose folder writes land in window.__projectFiles
// (a stand-in for the desktop shell) while the tag list and the configuration are the origin's
// API. The store's list is shown in #models. ?road=browser shows the dialog as a browser does.
// With tags=own the dialog is handed no tag list (as the frame's tool dialogs hand it none) and
// reads one itself.
import { createRoot } from 'react-dom/client';
import { useEffect, useState } from 'react';

import '../../../src/kit/theme.css';
import { projectApi } from '../../../src/api/projects';
import type { TagAnswer } from '../../../src/api/tags';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { http } from '../../../src/platform/http';
import { CollectionModelDialog } from '../../../src/screens/collection/CollectionModelDialog';
import { useProjectStore } from '../../../src/session/project/projectStore';
import { useProjectFiles } from '../../../src/session/project/useProjectFiles';
import { fillScreenParts } from '../../../src/app/screenParts';

fillScreenParts();

declare global {
  interface Window {
    __projectFiles: Record<string, string>;
  }
}

window.__projectFiles = {};
const query = new URLSearchParams(location.search);

const folderShell = async <T,>(command: string, ...args: unknown[]): Promise<T> => {
  if (command === 'write-project-file') {
    window.__projectFiles[String(args[1])] = String(args[2]);
    return true as T;
  }
  return null as T;
};
const api = projectApi(folderShell, http);
const project = { id: 'harness', name: 'Harness', path: '/harness' };

function Page() {
  const [open, setOpen] = useState(true);
  const [tags, setTags] = useState<TagAnswer>({});
  const models = useProjectStore((s) => s.historyModels);
  const setHistoryModels = useProjectStore((s) => s.setHistoryModels);
  const loading = useProjectStore((s) => s.isProjectLoading);
  useProjectFiles({
    project,
    isDesktop: true,
    isPopoutOrViewer: false,
    windowPageId: null,
    isEditMode: false,
    isAuthenticated: true,
    hasUnsavedChanges: false,
    setHasUnsavedChanges: () => undefined,
    onUnreadable: () => undefined,
    onAutosaved: () => undefined,
    onNothingToSave: () => undefined,
    api,
  });
  useEffect(() => {
    void http.get<TagAnswer>('/tags?all=true').then(setTags);
  }, []);
  return (
    <div>
      <button id="open" onClick={() => setOpen(true)}>
        open
      </button>
      <div id="models">{loading ? '' : JSON.stringify(models)}</div>
      {!loading && (
        <CollectionModelDialog
          isOpen={open}
          isEditMode={query.get('mode') !== 'monitoring'}
          onClose={() => setOpen(false)}
          projectName={project.name}
          {...(query.get('tags') === 'own' ? {} : { tags })}
          historyModels={models}
          setHistoryModels={setHistoryModels}
          isDesktop={query.get('road') !== 'browser'}
          invoke={folderShell}
        />
      )}
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <ToastProvider>
      <AlertProvider>
        <Page />
      </AlertProvider>
    </ToastProvider>
  </I18nProvider>,
);
