// The main view: window role, session, guard, mode switch and the slots the login and project
// screens fill; once logged in, the frame around the routed screen.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate, useSearchParams } from 'react-router-dom';

import { launchViewerWindow, restoreMainWindow, toggleDevtools } from '../api/system';
import { isDesktop } from '../platform/desktop';
import { loadCommSettings } from '../settings/comm/commActions';
import { useCommStore } from '../settings/comm/useCommStore';
import { useCommDeps } from '../screens/comm/useCommDeps';
import { loadShell } from '../platform/shell';
import { LanguageDialog } from '../i18n/LanguageDialog';
import { kAppVersion } from '../platform/version';
import { useDialogs } from '../notifications/AlertProvider';
import { ComponentStatusPopup } from '../notifications/ComponentStatusPopup';
import { ReleaseNotesDialog } from '../notifications/ReleaseNotesDialog';
import { kLastSeenReleaseKey } from '../notifications/releaseNotes';
import { SystemLogViewer } from '../notifications/SystemLogViewer';
import { useToast } from '../notifications/ToastProvider';
import { liveValues } from '../polling/liveValues';
import { useTagPoller } from '../polling/useTagPoller';
import { MainViewWidgets } from '../screens/assistant/MainViewWidgets';
import { readLocal, readSession, removeLocal, removeSession, writeLocal, writeSession } from '../platform/storage';
import { useAppliedLooks, useSettingsStore } from '../settings/useSettingsStore';
import { AppContext, type AppContextValue } from './AppContext';
import { readBranding } from './branding';
import { Frame, type SidebarState } from './frame/Frame';
import { AlarmFeatureHost } from './frame/AlarmFeatureHost';
import { AlarmTicker } from '../screens/alarms/AlarmTicker';
import { useFullscreen } from './hooks/useFullscreen';
import { useHeartbeat } from './hooks/useHeartbeat';
import { useMemoryCleanup } from './hooks/useMemoryCleanup';
import { useNativeEngine } from './hooks/useNativeEngine';
import { useProjectSettingsSync } from './hooks/useProjectSettingsSync';
import { useSaveCommands } from './hooks/useSaveCommands';
import { useShortcuts } from './hooks/useShortcuts';
import { useWindowTitle } from './hooks/useWindowTitle';
import { planLogin, rememberOpenRoute, switchMode as runSwitchMode } from './modes';
import { useChatAlarms } from './hooks/useChatAlarms';
import { editModeOf, resolveRoute, routingGuard, type SessionStore } from './routes';
import { showsSplash } from './splash';
import { Splash } from './Splash';
import { StorageKey, type Mode } from '../platform/storageKeys';
import { useSession, type Project } from '../session/useSession';
import { useSessionLifecycle } from '../session/useSessionLifecycle';
import { LoginScreen } from '../screens/login/LoginScreen';
import { openProjectOnServer } from '../screens/login/openProjectOnServer';
import { useLogout } from '../screens/login/useLogout';
import { useProjectFiles } from '../session/project/useProjectFiles';
import { useProjectStore } from '../session/project/projectStore';
import { ProjectManagerDialog } from '../screens/projects/ProjectManagerDialog';
import { SystemSettingsDialog } from '../screens/systemSettings/SystemSettingsDialog';
import { UpdatePrompt } from '../screens/update/UpdatePrompt';
import { NewProjectDialog } from '../screens/projects/NewProjectDialog';
import { useProjectActionEnv } from '../screens/projects/useProjectActions';
import { createProjectInWindow } from '../session/project/projectActions';
import { createProject, loadProjectList, refreshProjectList, useProjectListStore } from '../session/project/projectListStore';
import { projectsApi } from '../api/projects';
import { fill } from '../screens/projects/texts';
import { useI18n } from '../i18n/I18nProvider';
import { showMessage } from '../notifications/messages';
import { computeWindowRole, type WindowRole } from './windowRole';

const sessionStore: SessionStore = { get: readSession, set: writeSession, remove: removeSession };
const localStore: SessionStore = { get: readLocal, set: writeLocal, remove: removeLocal };

type CommConfig = Record<string, unknown>;

// The active alarms reach the assistant once the alarm manager runs in this window.

export function MainApp({ windowLabel }: { windowLabel: string }) {
  const { t } = useI18n();
  const toast = useToast();
  const { showConfirm } = useDialogs();
  const location = useLocation();
  const navigate = useNavigate();
  const [routeQuery] = useSearchParams();
  const pageQuery = useMemo(() => new URLSearchParams(window.location.search), []);
  // Computed when the window opens; the login hand-off may still turn the viewer role on
  // (its route query viewer=true), and a role once taken stays for the life of the window.
  const firstRole = useRef<WindowRole | null>(null);
  const seen = computeWindowRole(windowLabel, routeQuery, window.location.href);
  const first = (firstRole.current ??= seen);
  const role = useMemo<WindowRole>(
    () => ({ ...first, isPopout: first.isPopout || seen.isPopout, isViewer: first.isViewer || seen.isViewer }),
    [first, seen.isPopout, seen.isViewer],
  );
  const session = useSession(pageQuery);
  const windowPlace = useMemo(
    () => ({ isMainWindow: role.windowLabel === 'main', isChildWindow: role.windowLabel !== 'main' }),
    [role.windowLabel],
  );
  useSessionLifecycle(windowPlace, showMessage);
  const logout = useLogout(windowPlace);
  const settings = useSettingsStore();
  useAppliedLooks();
  const [hasUnsavedChanges, setHasUnsavedChanges] = useState(false);
  const activePage = useProjectStore((s) => s.activePageId);
  const setActivePage = useProjectStore((s) => s.setActivePageId);
  const [projectDialog, setProjectDialog] = useState<'none' | 'manager' | 'new'>('none');
  const knownProjects = useProjectListStore((s) => s.projects);
  const [sidebar, setSidebar] = useState<SidebarState>({ open: !role.isPopout, tab: null });
  // The window's one communication state: the dialog edits it, the poller and the frame read it.
  const comm = useCommStore() as unknown as CommConfig;
  const [languageOpen, setLanguageOpen] = useState(false);
  const [systemLogOpen, setSystemLogOpen] = useState(false);
  const [releaseNotesOpen, setReleaseNotesOpen] = useState(false);
  const [systemSettingsOpen, setSystemSettingsOpen] = useState(false);
  const [splash, setSplash] = useState(() => {
    const silent = readSession(StorageKey.silentReload) === 'true';
    if (silent) removeSession(StorageKey.silentReload);
    return showsSplash(isDesktop, role.windowLabel, role.isPopout, role.isViewer, silent);
  });
  const branding = useMemo(() => readBranding(), []);
  const projectActionEnv = useProjectActionEnv();
  // The new-project dialog names the known projects, the back end's folders among them.
  useEffect(() => {
    if (projectDialog !== 'new') return;
    const env = { api: projectsApi, isDesktop, now: Date.now, t, appVersion: kAppVersion, readLocal, writeLocal };
    loadProjectList(env);
    void refreshProjectList(env);
  }, [projectDialog, t]);

  const path = location.pathname;
  const { isAuthenticated } = session;
  const isEditMode = editModeOf(path, isAuthenticated, sessionStore);

  const projectFiles = useProjectFiles({
    project: isAuthenticated ? session.currentProject : null,
    isDesktop,
    isPopoutOrViewer: role.isPopout || role.isViewer,
    windowPageId: role.pageId,
    isEditMode,
    isAuthenticated,
    hasUnsavedChanges,
    setHasUnsavedChanges,
    onUnreadable: (files, road) =>
      toast.warning(files.map((file) => fill(t(road === 'desktop' ? 'projects.unreadableFile' : 'projects.unreadableServed'), { file })).join('\n')),
    onAutosaved: () => toast.success(t('projects.autosaved')),
    onNothingToSave: (reason) => toast.warning(t(reason === 'browser' ? 'road.cannotSave' : 'projects.nothingSaved')),
  });

  // Routing guard; pop-out and viewer windows keep the path they were opened with.
  useEffect(() => {
    if (role.isPopout || role.isViewer) return;
    const target = routingGuard({ path, search: location.search, isAuthenticated, pageQuery }, sessionStore);
    if (target !== null) navigate(target, { replace: true });
  }, [path, location.search, isAuthenticated, role.isPopout, role.isViewer, pageQuery, navigate]);

  const route = resolveRoute(path, role.isPopout, settings.isPsychrometricEnabled);
  useEffect(() => {
    if ('redirect' in route && isAuthenticated) navigate(route.redirect, { replace: true });
  }, [route, isAuthenticated, navigate]);

  // The communication settings name the device interval the poller follows. The frame's tool
  // dialogs load them (and keep them current); a pop-out window has no frame and loads them here.
  const commDeps = useCommDeps();
  useEffect(() => {
    if (!isAuthenticated || !role.isPopout) return;
    void loadCommSettings(commDeps);
  }, [isAuthenticated, role.isPopout]);

  const chatAlarms = useChatAlarms();
  const poller = useTagPoller({
    isAuthenticated,
    isEditMode,
    isLiveMonitoring: false,
    enabledCommType: comm.ui_commType,
    commType: comm.commType,
    tcpConfig: comm.tcpConfig,
    rtuConfig: comm.rtuConfig,
    bacnetIpConfig: comm.bacnetIpConfig,
    bacnetMstpConfig: comm.bacnetMstpConfig,
    restapiConfig: comm.restapiConfig,
    lonworksConfig: comm.lonworksConfig,
    s7Config: comm.s7Config,
  });

  useNativeEngine(isEditMode);
  useWindowTitle(branding, isEditMode, isAuthenticated, role.isPopout);
  useProjectSettingsSync(settings, isAuthenticated);
  useHeartbeat();
  useMemoryCleanup(isEditMode);

  // The release notes show once per front-end version whenever the logged-in layout opens.
  useEffect(() => {
    if (isAuthenticated && !role.isPopout && readLocal(kLastSeenReleaseKey) !== kAppVersion) setReleaseNotesOpen(true);
  }, [isAuthenticated, role.isPopout]);

  // Every save of the window (menus, keys, close requests, exit, mode switch) goes through this one.
  const forceSave = projectFiles.forceSave;
  const { saving, save } = useSaveCommands(forceSave, projectFiles.savePages);
  const fullscreen = useFullscreen();

  const launchViewer = useCallback(() => {
    // The page list joins the hand-over once pages are managed here.
    const handOver = { ...(session.currentProject ?? {}), pages: [] as unknown[], overrideActivePageId: activePage };
    const json = JSON.stringify(handOver);
    if (isDesktop) {
      launchViewerWindow(json);
      loadShell()
        .then((shell) => shell.window.minimize())
        .catch(() => undefined);
      return;
    }
    writeSession(StorageKey.mode, 'monitoring');
    writeSession(StorageKey.monitorProject, json);
    navigate('/monitor/graphic');
  }, [session.currentProject, activePage, navigate]);

  const switchMode = useCallback(() => {
    runSwitchMode({
      isEditMode,
      hasUnsavedChanges,
      isDesktop,
      isViewerWindow: role.windowLabel === 'viewer',
      launchViewer,
      forceSave,
      clearUnsaved: () => setHasUnsavedChanges(false),
      showConfirm,
      toastSuccess: (m) => toast.success(m),
      toastError: (m) => toast.error(m),
      toastWarning: (m) => toast.warning(m),
      restoreMainWindow,
      t,
      enterEdit: () => {
        writeSession(StorageKey.mode, 'edit');
        setSidebar((s) => ({ ...s, open: true }));
        navigate('/edit/graphic');
      },
    });
  }, [isEditMode, hasUnsavedChanges, role.windowLabel, launchViewer, forceSave, showConfirm, toast, navigate, t]);

  useShortcuts(isEditMode, {
    systemLog: () => setSystemLogOpen(true),
    devtools: toggleDevtools,
    fullscreen: () => isAuthenticated && fullscreen.toggle(),
    saveAll: () => isAuthenticated && void save('all'),
    savePages: () => isAuthenticated && void save('pages'),
    sidebarProject: () => isAuthenticated && setSidebar({ open: true, tab: 'project' }),
  });

  // Where this window is, for the login after its page ended.
  const currentUser = session.currentUser;
  useEffect(() => {
    if (!isAuthenticated || role.isPopout || role.isViewer || path === '/login' || !isDesktop) return;
    rememberOpenRoute(sessionStore, currentUser, path + location.search);
  }, [isAuthenticated, role.isPopout, role.isViewer, path, location.search, currentUser]);

  const onLogin = useCallback(
    (project: Project | null, user: string, mode?: Mode, restore?: boolean) => {
      const plan = planLogin(project, user, mode, sessionStore, localStore, restore);
      session.setAuthenticated(true);
      session.setCurrentProject(project);
      session.setCurrentUser(plan.user);
      setActivePage(plan.activePage);
      if (plan.openSidebar) setSidebar({ open: true, tab: plan.sidebarTab });
      navigate(plan.navigate);
    },
    [session, navigate],
  );

  const context: AppContextValue = {
    role,
    isEditMode,
    currentUser: session.currentUser,
    currentProject: session.currentProject,
    settings,
    poller,
    hasUnsavedChanges,
    setHasUnsavedChanges,
    switchMode,
    launchViewer,
    onLogin,
    logout,
    forceSave,
    openProjectManager: () => setProjectDialog('manager'),
    openNewProject: () => setProjectDialog('new'),
    openSystemSettings: () => setSystemSettingsOpen(true),
    activePage,
    setActivePage,
  };

  const dialogs = (
    <>
      <LanguageDialog open={languageOpen} onClose={() => setLanguageOpen(false)} />
      <SystemLogViewer open={systemLogOpen} onClose={() => setSystemLogOpen(false)} />
      <ComponentStatusPopup />
      {systemSettingsOpen && (
        <SystemSettingsDialog
          settings={settings}
          isLoggedIn={isAuthenticated}
          markUnsaved={() => setHasUnsavedChanges(true)}
          onClose={() => setSystemSettingsOpen(false)}
        />
      )}
      <UpdatePrompt variant={isAuthenticated ? 'main' : 'login'} />
      <ProjectManagerDialog
        open={projectDialog === 'manager'}
        onClose={() => setProjectDialog('none')}
        onOpen={() => setProjectDialog('none')}
      />
      <NewProjectDialog
        open={projectDialog === 'new'}
        projects={knownProjects}
        onCancel={() => setProjectDialog('none')}
        onCreate={(name) => {
          setProjectDialog('none');
          // Logged in, the new project becomes this window's project; before, the login's choice.
          if (isAuthenticated) {
            void createProjectInWindow(projectActionEnv, name);
            return;
          }
          void createProject(
            { api: projectsApi, isDesktop, now: Date.now, t, appVersion: kAppVersion, readLocal, writeLocal },
            name,
          );
        }}
      />
    </>
  );

  if (splash) return <Splash branding={branding} onDone={() => setSplash(false)} />;

  // Until the guard has moved a new login off the login screen.
  if (!isAuthenticated || path === '/login') {
    return (
      <AppContext.Provider value={context}>
        <div className="tv-app tv-app-login" data-window={role.windowLabel}>
          <LoginScreen
            onLogin={onLogin}
            openProject={openProjectOnServer}
            projects={knownProjects}
            renderProjectDialog={(slot) => <ProjectManagerDialog open={slot.open} onOpen={slot.onChoose} onClose={slot.onClose} />}
            theme={settings.globalTheme}
            onToggleTheme={settings.toggleGlobalTheme}
            onSystemSettings={() => setSystemSettingsOpen(true)}
          />
        </div>
        {dialogs}
      </AppContext.Provider>
    );
  }

  const screen = 'screen' in route ? route.screen : '';
  if (role.isPopout) {
    // Only the content panel and the alarm ticker of this window's alarm manager.
    return (
      <AppContext.Provider value={context}>
        <div className="tv-app tv-app-popout" data-window={role.windowLabel} data-mode="monitoring">
          <main className="tv-popout-panel" data-screen={screen} />
          <AlarmTicker />
          <AlarmFeatureHost isEditMode={false} />
        </div>
        {dialogs}
      </AppContext.Provider>
    );
  }

  return (
    <AppContext.Provider value={context}>
      <Frame
        path={path}
        screen={screen}
        branding={branding}
        comm={comm}
        sidebar={sidebar}
        setSidebar={setSidebar}
        saving={saving}
        save={save}
        isFullscreen={fullscreen.isFullscreen}
        toggleFullscreen={fullscreen.toggle}
        openLanguage={() => setLanguageOpen(true)}
        openSystemLog={() => setSystemLogOpen(true)}
        openReleaseNotes={() => setReleaseNotesOpen(true)}
      />
      {!isEditMode && (
        <MainViewWidgets tagsData={poller.tags} tagCache={() => liveValues.values ?? {}} activeAlarms={chatAlarms} projectName={typeof session.currentProject?.name === 'string' ? session.currentProject.name : undefined} />
      )}
      {dialogs}
      {releaseNotesOpen && <ReleaseNotesDialog onClose={() => setReleaseNotesOpen(false)} />}
    </AppContext.Provider>
  );
}
