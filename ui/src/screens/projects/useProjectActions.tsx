// The project actions with this window's toasts, dialogs, storage and session, and the
// project information dialog they open.
import { useCallback, useMemo, useState, type ReactNode } from 'react';

import { projectsApi } from '../../api/projects';
import { useI18n } from '../../i18n/I18nProvider';
import { useDialogs, type Dialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import { useToast } from '../../notifications/ToastProvider';
import { isDesktop as platformIsDesktop } from '../../platform/desktop';
import { dispatchWindowEvent, WindowEvent } from '../../platform/windowEvents';
import {
  backupProject,
  changeProject,
  convertProjectFile,
  createProjectInWindow,
  importPackage,
  openDescriptorFile,
  openDescriptorInNewWindow,
  openRecentProject,
  saveProjectAs,
  saveProjectInfo,
  type ProjectActionEnv,
} from '../../session/project/projectActions';
import { useProjectStore } from '../../session/project/projectStore';
import type { SaveOutcome } from '../../session/project/saveOutcome';
import { localKeys, sessionKeys } from '../../session/sessionKeys';
import type { Project } from '../../session/sessionState';
import { sessionStore } from '../../session/sessionStore';
import { reloadWithoutLogout } from '../../session/useSessionLifecycle';
import { ProjectInfoDialog } from './ProjectInfoDialog';

export function confirmAsPromise(dialogs: Dialogs) {
  return (ask: { title?: string; message: string; confirmText?: string }) =>
    new Promise<boolean>((resolve) =>
      dialogs.showConfirm({ ...ask, onConfirm: () => resolve(true), onCancel: () => resolve(false) }),
    );
}

export function useProjectActionEnv(): ProjectActionEnv {
  const { t } = useI18n();
  const toast = useToast();
  const dialogs = useDialogs();
  return useMemo<ProjectActionEnv>(
    () => ({
      api: projectsApi,
      t,
      toast: {
        ...toast,
        infoFor: (message, ms) => dispatchWindowEvent(WindowEvent.ShowToast, { type: 'info', message, duration: ms }),
      },
      showMessage,
      confirm: confirmAsPromise(dialogs),
      session: sessionKeys,
      local: localKeys,
      now: () => new Date(),
      wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
      // The window's own reload keeps the server's session.
      reload: reloadWithoutLogout,
      isDesktop: platformIsDesktop,
      setCurrentProject: (project) => sessionStore.getState().setCurrentProject(project),
      signOut: () => sessionStore.getState().signOut(),
    }),
    [t, toast, dialogs],
  );
}

export interface ProjectActionsOptions {
  currentProject: Project | null;
  forceSave: () => Promise<SaveOutcome>;
  isDesktop?: boolean;
}

export function useProjectActions({ currentProject, forceSave, isDesktop = platformIsDesktop }: ProjectActionsOptions) {
  const env = useProjectActionEnv();
  const { t } = env;
  const dialogs = useDialogs();
  const [infoOpen, setInfoOpen] = useState(false);
  const shownName = (currentProject?.nameKey && t(currentProject.nameKey)) || currentProject?.name || '';

  const backup = useCallback(() => {
    const project = currentProject;
    if (!project?.path) {
      env.toast.warning(t('projectActions.needProject'));
      return;
    }
    dialogs.showConfirm({
      title: t('projectActions.backupTitle'),
      message: t('projectActions.backupMessage'),
      type: 'info',
      confirmText: t('projectActions.backupFull'),
      showThirdButton: true,
      thirdButtonText: t('projectActions.backupBasic'),
      cancelText: t('projectActions.cancel'),
      onConfirm: () => void backupProject(env, project, true),
      onThirdButton: () => void backupProject(env, project, false),
    });
  }, [currentProject, dialogs, env, t]);

  const infoDialog: ReactNode =
    infoOpen && currentProject ? (
      <ProjectInfoDialog
        name={shownName}
        description={typeof currentProject.description === 'string' ? currentProject.description : ''}
        onCancel={() => setInfoOpen(false)}
        onSave={(edit) => {
          void saveProjectInfo(env, currentProject, shownName, edit, isDesktop).then((close) => close && setInfoOpen(false));
        }}
      />
    ) : null;

  return {
    create: (name: string) => createProjectInWindow(env, name),
    open: () => openDescriptorFile(env, currentProject?.path),
    openInNewWindow: () => openDescriptorInNewWindow(env, currentProject?.path),
    change: () => changeProject(env, forceSave),
    convert: () => convertProjectFile(env),
    saveAs: () => {
      const { pages, activePageId, startupPageId } = useProjectStore.getState();
      return saveProjectAs(env, currentProject, { pages, activePageId, startupPageId });
    },
    backup,
    openRecent: (project: Project) =>
      openRecentProject(env, project, () => {
        window.location.hash = '#/monitor/graphic';
      }),
    importPackage: () => importPackage(env),
    openInfo: () => setInfoOpen(true),
    infoDialog,
  };
}
