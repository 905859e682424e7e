// The frame around every routed screen of a logged-in main view: menu bar, header, sidebar,
// page area and status bar, with the menu handler and the close and exit roads.
import { useEffect, useLayoutEffect, useReducer, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';

import {
  appCloseConfirmed,
  closeWindow,
  forceCloseApp,
  launchRemoteSupport,
  openNewProjectWindow,
  postShutdown,
  toggleDevtools,
} from '../../api/system';
import { useI18n } from '../../i18n/I18nProvider';
import { useToast } from '../../notifications/ToastProvider';
import { isDesktop } from '../../platform/desktop';
import { on } from '../../platform/invoke';
import { readLocal, removeLocal } from '../../platform/storage';
import { kAppVersion } from '../../platform/version';
import { ShellEvent, WindowEvent } from '../../platform/windowEvents';
import { useApp, type SaveOutcome } from '../AppContext';
import { useUpdateMenu } from '../../screens/update/useUpdateMenu';
import { useCloseRequests } from '../hooks/useCloseRequests';
import type { SaveCommand } from '../hooks/useSaveCommands';
import { useCommStatus } from '../hooks/useCommStatus';
import { useServerStatus, webServerAddress } from '../hooks/useServerStatus';
import { useIdleRotation } from '../hooks/useIdleRotation';
import { useLogicLoop } from '../hooks/useLogicLoop';
import { useTelemetryRelay } from '../hooks/useTelemetryRelay';
import { useScheduledReload } from '../hooks/useScheduledReload';
import { useWindowPrefs } from '../hooks/useWindowPrefs';
import type { Branding } from '../Splash';
import { activeTab } from '../routes';
import { EditSidebar } from './EditSidebar';
import { ExitDialog } from '../../notifications/ExitDialog';
import { AlarmTicker } from '../../screens/alarms/AlarmTicker';
import { PageTabs } from '../../screens/pages/PageTabs';
import { PageCreation } from '../../screens/pageCreate/PageCreation';
import { ActivePageView } from '../../screens/pages/ActivePageView';
import { BindingWizardHost } from '../../screens/binding/BindingWizardHost';
import { useCanvasZoom } from '../../screens/pages/canvasZoom';
import { PageWorkspace, pageMenuHandlers } from '../../screens/pages/PageWorkspace';
import { usePageDialogs } from '../../screens/pages/pageDialogs';
import { usePageActions } from '../../screens/pages/usePageActions';
import { usePageHistory, usePageRouteSync } from '../../screens/pages/usePageNavigation';
import { useProjectStore } from '../../session/project/projectStore';
import { useAlarmView } from '../../screens/alarms/alarmStore';
import { ConnectedWireSheet } from '../../screens/wiresheet/ConnectedWireSheet';
import { useActiveEditor } from '../../canvas/editor/actions/activeEditor';
import { performAction, storeHistory, type ActionContext, type EditActionName } from '../../canvas/editor/actions/editActions';
import type { PageRecord } from '../../canvas/model';
import { useShortcuts } from '../hooks/useShortcuts';
import { useProjectActions } from '../../screens/projects/useProjectActions';
import { ComponentList } from '../../screens/editToolbar/ComponentList';
import { NativeDashboardPanel } from '../../screens/properties/NativeDashboardPanel';
import { PropertyEditorHost } from '../../screens/properties/PropertyEditorHost';
import { QuickStyleToolbar } from '../../screens/editToolbar/QuickStyleToolbar';
import { useEditView } from '../../screens/editToolbar/useEditView';
import { useEditSelection } from '../../canvas/editor/editSelection';
import { kShutdownTimeoutMs, runExitSequence } from './exitSequence';
import { FontDialog } from './FontDialog';
import { FramePaletteTools, type InsertDialog } from './FramePaletteTools';
import { PaletteWindow } from '../../canvas/tools/palette/PaletteWindow';
import { kPaletteSymbols } from './paletteSymbols';
import { ToolDialogs, openTool } from './ToolDialogs';
import { Header } from './Header';
import { MenuBar } from './MenuBar';
import { menuActions } from './menuActions';
import { dispatchMenu, kRecentProjectsKey, menuBar, modeButtonLabel, parseRecentProjects, type MenuId, type RecentProject } from './menuTable';
import { MonitorSidebar } from './MonitorSidebar';
import { FeatureDialogs } from './FeatureDialogs';
import { showFeature } from './featureDialogs';
import { PageArea } from './PageArea';
import { ScheduleRoute } from '../../screens/schedule/ScheduleRoute';
import { BemsScreen } from '../../screens/bems/BemsScreen';
import { PsychrometricRoute } from '../../screens/psychrometric/PsychrometricRoute';
import { TrendHost } from '../../screens/trend/TrendHost';
import { enabledProtocolLabel, type CommState } from './protocolSummary';
import { kEditSidebarWidth, kMonitorSidebarWidth } from './sidebarDrag';
import { StatusBar } from './StatusBar';
import './frame.css';

export type SidebarTab = 'project' | 'page' | 'library' | 'settings';
export interface SidebarState {
  open: boolean;
  tab: SidebarTab | null;
}

export interface FrameProps {
  path: string;
  screen: string;
  branding: Branding;
  comm: CommState;
  sidebar: SidebarState;
  setSidebar: (update: (s: SidebarState) => SidebarState) => void;
  saving: boolean;
  save: (command: SaveCommand) => Promise<void>;
  isFullscreen: boolean;
  toggleFullscreen: () => void;
  openLanguage: () => void;
  openSystemLog: () => void;
  openReleaseNotes: () => void;
}

// The exit sequence with the shell's commands; a fallback ends the process 3 s after the start.
export function exitApplication(forceSave: () => Promise<SaveOutcome>): Promise<void> {
  return runExitSequence({
    isDesktop,
    forceSave,
    shutdown: () => postShutdown(kShutdownTimeoutMs),
    appCloseConfirmed,
    forceCloseApp,
    closeWindow,
    setTimer: (run, ms) => setTimeout(run, ms),
  });
}

export function Frame(p: FrameProps) {
  const app = useApp();
  const { t } = useI18n();
  const toast = useToast();
  const navigate = useNavigate();
  const { isEditMode, settings } = app;
  const [editWidth, setEditWidth] = useState(kEditSidebarWidth);
  const [monitorWidth, setMonitorWidth] = useState(kMonitorSidebarWidth);
  const [monitorExpanded, setMonitorExpanded] = useState(true);
  const [palette, setPalette] = useState(false);
  const [exitOpen, setExitOpen] = useState(false);
  const [fontOpen, setFontOpen] = useState(false);
  const [insertDialog, setInsertDialog] = useState<InsertDialog>(null);
  // A redraw after clearing the recent list; the menu bar reads the list itself when a menu opens.
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const servers = useServerStatus();
  const activeAlarms = useAlarmView((s) => s.active);
  useLogicLoop(app.currentUser !== '', isEditMode);
  useTelemetryRelay(isDesktop && app.role.windowLabel === 'main' && !app.role.isPopout && !app.role.isViewer && servers.mobileServerRunning);
  const projectActions = useProjectActions({ currentProject: app.currentProject, forceSave: app.forceSave });
  const comm = useCommStatus(!isEditMode);
  useCloseRequests({
    isEditMode,
    hasUnsavedChanges: app.hasUnsavedChanges,
    forceSave: app.forceSave,
    openExitDialog: () => setExitOpen(true),
  });
  useWindowPrefs(app.currentUser, { sidebar: p.sidebar.open, palette }, (prefs) => {
    p.setSidebar((s) => ({ ...s, open: prefs.sidebar }));
    setPalette(prefs.palette);
  });

  // Another part of the page may ask to toggle the sidebar.
  const { setSidebar } = p;
  useLayoutEffect(() => {
    const onToggle = () => setSidebar((s) => ({ ...s, open: !s.open }));
    window.addEventListener(WindowEvent.ToggleSidebar, onToggle);
    return () => window.removeEventListener(WindowEvent.ToggleSidebar, onToggle);
  }, [setSidebar]);

  // The page list: its operations, the page history of the graphic tab and the route's page query.
  const pageActions = usePageActions({
    setHasUnsavedChanges: app.setHasUnsavedChanges,
    openRename: (request) => usePageDialogs.getState().setRename(request),
  });
  const pagesReady = usePageRouteSync(!app.role.isPopout && !app.role.isViewer);
  const pageHistory = usePageHistory(pagesReady);
  const openPageCreate = usePageDialogs((s) => s.openCreate);
  const createOpen = usePageDialogs((s) => s.createOpen);
  const closeCreate = usePageDialogs((s) => s.closeCreate);
  // The edit commands of the action table, on the project's page history and the canvas being edited.
  const editContext = (): ActionContext => ({
    isEditMode,
    history: storeHistory(() => app.setHasUnsavedChanges(true)),
    editor: useActiveEditor.getState().editor,
  });
  const runEdit = (name: EditActionName) => void performAction(name, editContext());
  const zoom = useCanvasZoom();
  useShortcuts(isEditMode, {
    zoomIn: zoom.zoomIn,
    zoomOut: zoom.zoomOut,
    newPage: openPageCreate,
    closePage: pageActions.deleteActivePage,
    undo: () => runEdit('undo'),
    redo: () => runEdit('redo'),
    help: () => showFeature('help'),
  });
  const pages = useProjectStore((s) => s.pages);
  const historyModels = useProjectStore((s) => s.historyModels);
  const activePageId = useProjectStore((s) => s.activePageId);
  const startupPageId = useProjectStore((s) => s.startupPageId);
  // A tab's page becomes active; from another screen the graphic one opens on it.
  const choosePage = (page: PageRecord) => {
    pageActions.selectPage(page.id);
    if (p.screen !== 'graphic') navigate(`${isEditMode ? '/edit' : '/monitor'}/graphic?page=${encodeURIComponent(String(page.name ?? ''))}`);
  };

  const toggleSidebar = () => {
    if (isEditMode) p.setSidebar((s) => ({ ...s, open: !s.open }));
    else setMonitorExpanded((e) => !e);
  };

  const update = useUpdateMenu({ isEditMode, hasUnsavedChanges: app.hasUnsavedChanges, forceSave: app.forceSave });
  const actions = menuActions({
    t,
    toastSuccess: toast.success,
    toastInfo: toast.info,
    toastError: toast.error,
    navigate,
    isEditMode,
    openNewProject: app.openNewProject,
    save: () => void p.save('project'),
    openProjectFile: () => void projectActions.open(),
    openProjectFileInNewWindow: () => void projectActions.openInNewWindow(),
    changeProject: () => void projectActions.change(),
    convertProjectFile: () => void projectActions.convert(),
    saveProjectAs: () => void projectActions.saveAs(),
    backupProject: projectActions.backup,
    openRecentProject: ({ openedAt: _openedAt, ...project }) => void projectActions.openRecent(project),
    openProjectWindow: (id) => void openNewProjectWindow(id).catch(() => undefined),
    clearRecentProjects: () => {
      removeLocal(kRecentProjectsKey);
      rerender();
    },
    logout: app.logout,
    exit: () => void exitApplication(app.forceSave),
    openLanguage: p.openLanguage,
    openFont: () => setFontOpen(true),
    openTagManager: () => openTool('tag'),
    openCommSettings: () => openTool('comm'),
    openDataCollection: () => openTool('collection'),
    togglePalette: () => setPalette((open) => !open),
    openInsertImage: () => setInsertDialog('image'),
    openInsertAnimation: () => setInsertDialog('animation'),
    openSystemLog: p.openSystemLog,
    openSystemSettings: app.openSystemSettings,
    zoomIn: zoom.zoomIn,
    zoomOut: zoom.zoomOut,
    zoomReset: zoom.reset,
    toggleDevtools,
    openReleaseNotes: p.openReleaseNotes,
    launchRemoteSupport,
    switchMode: app.switchMode,
    openPageCreate,
    importTemplates: () => void pageActions.importTemplates(),
    closeActivePage: pageActions.deleteActivePage,
    closeAllPages: pageActions.closeAll,
    promptCanvasSize: pageActions.promptCanvasSize,
    setActiveStartPage: pageActions.setActiveStartPage,
    runEdit,
    checkForUpdate: update.check,
    downgrade: update.downgrade,
    doUpdate: update.doUpdate,
    dismissUpdate: update.dismiss,
    showFeature,
    resetAlarmRules: () => useProjectStore.getState().setAlarmRules([]),
    clearToasts: () => window.dispatchEvent(new CustomEvent(WindowEvent.ClearToasts)),
  });
  const command = (id: MenuId, project?: RecentProject) => dispatchMenu(actions, id, project);

  // The shell may send menu ids too; they reach the actions of the latest render.
  const latestActions = useRef(actions);
  latestActions.current = actions;
  useEffect(() => {
    if (!isDesktop) return;
    return on(ShellEvent.Menu, (first: unknown, second?: unknown) => dispatchMenu(latestActions.current, second ?? first));
  }, []);

  const conditions = {
    isEditMode,
    isDesktop,
    psychrometricOn: settings.isPsychrometricEnabled,
    updateKnown: update.kept !== null,
    mayEdit: app.currentUser === 'admin' && !app.role.isViewer,
  };
  const recent = () => parseRecentProjects(readLocal(kRecentProjectsKey));
  const tab = activeTab(p.path);
  const editView = useEditView(isEditMode, (open) => p.setSidebar((s) => ({ ...s, open })));
  const wireSheetShown = isEditMode && editView.viewMode === 'wiresheet';
  const componentListShown = isEditMode && p.screen === 'graphic' && !wireSheetShown && p.sidebar.tab !== 'settings';
  useScheduledReload(!isEditMode, p.path, settings.autoRefreshTime, settings.autoRefreshHours);
  useIdleRotation({
    running: settings.isAutoRotateEnabled && !isEditMode && tab === 'graphic',
    idleMinutes: settings.autoRotateIdleMinutes,
    intervalSeconds: settings.autoRotateIntervalSeconds,
    targets: settings.autoRotateTargetPages,
  });
  const project = app.currentProject;
  const projectName = (project?.nameKey && t(project.nameKey)) || project?.name || '';

  return (
    <div
      className="tv-app"
      data-window={app.role.windowLabel}
      data-mode={isEditMode ? 'edit' : 'monitoring'}
      data-viewer={app.role.isViewer ? 'true' : 'false'}
      data-sidebar={p.sidebar.open ? 'open' : 'closed'}
    >
      {!p.isFullscreen && (
        <MenuBar
          menus={menuBar(conditions)}
          modeButton={modeButtonLabel(conditions)}
          recent={recent}
          onCommand={command}
          onRefused={(reason) => toast.warning(reason)}
          updateVersions={update.versions}
        />
      )}
      <Header
        isEditMode={isEditMode}
        sidebarShown={isEditMode ? p.sidebar.open : monitorExpanded}
        onToggleSidebar={toggleSidebar}
        brand={p.branding.name}
        version={kAppVersion}
        projectName={projectName}
        onProjectInfo={project ? projectActions.openInfo : undefined}
        tab={tab}
        onEditTab={(target, path) => {
          p.setSidebar((s) => ({ open: true, tab: target === 'graphic' ? s.tab : 'project' }));
          if (target !== 'graphic') useEditSelection.getState().clear();
          navigate(path);
        }}
        onTitle={() => {
          navigate('/');
          if (tab !== 'trend' && tab !== 'schedule' && tab !== 'report') toggleSidebar();
        }}
        onBack={() => navigate(-1)}
        onForward={() => navigate(1)}
        isFullscreen={p.isFullscreen}
        onFullscreen={p.toggleFullscreen}
        pageNav={pageHistory}
        mobileServerRunning={servers.mobileServerRunning}
        pageTabs={
          pages.length > 0 ? (
            <PageTabs
              pages={pages}
              activePageId={activePageId}
              startupPageId={startupPageId}
              isEditMode={false}
              actions={pageActions}
              menu={pageMenuHandlers(pageActions)}
              onChoose={choosePage}
              onAddPage={openPageCreate}
              onOpenManager={() => undefined}
            />
          ) : undefined
        }
      />
      {isEditMode && tab === 'graphic' && (
        <QuickStyleToolbar
          isEditMode={isEditMode}
          view={editView.viewMode}
          onView={editView.chooseView}
          editContext={editContext}
          saving={p.saving}
          hasUnsavedChanges={app.hasUnsavedChanges}
          setHasUnsavedChanges={app.setHasUnsavedChanges}
          componentListShown={componentListShown}
        />
      )}
      {isEditMode && !isDesktop && (
        <div className="tv-road-banner" role="note" data-testid="road-banner">
          {t('road.editBanner')}
        </div>
      )}
      <div className="tv-frame-body">
        {isEditMode && p.sidebar.open && !wireSheetShown && (
          <EditSidebar
            width={editWidth}
            comm={p.comm}
            projectPath={typeof project?.path === 'string' ? project.path : undefined}
            bemsOn={settings.isBemsEnabled}
            psychrometricOn={settings.isPsychrometricEnabled}
            onClose={(width) => {
              setEditWidth(width);
              p.setSidebar((s) => ({ ...s, open: false }));
            }}
            onWidth={setEditWidth}
            onNavigate={navigate}
            onOpenTool={openTool}
            tab={p.sidebar.tab === 'library' ? 'library' : 'project'}
            onTab={(tab) => p.setSidebar((s) => ({ ...s, tab }))}
            library={
              <NativeDashboardPanel onUpdate={pageActions.saveComponentSettings}>
                <PaletteWindow open embedded topOffset={0} onClose={() => undefined} symbols={kPaletteSymbols} />
              </NativeDashboardPanel>
            }
          />
        )}
        {!isEditMode && (
          <MonitorSidebar
            expanded={monitorExpanded}
            width={monitorWidth}
            path={p.path}
            bemsOn={settings.isBemsEnabled}
            psychrometricOn={settings.isPsychrometricEnabled}
            onExpanded={setMonitorExpanded}
            onWidth={setMonitorWidth}
            onNavigate={navigate}
            onOpenTool={openTool}
          />
        )}
        <PageArea
          screen={p.screen}
          activePage={app.activePage}
          isEditMode={isEditMode}
          onReopenSidebar={isEditMode && !p.sidebar.open ? () => p.setSidebar((s) => ({ ...s, open: true })) : undefined}
        >
          {p.screen === 'schedule' && <ScheduleRoute isEditMode={isEditMode} />}
          {p.screen === 'graphic' && wireSheetShown && (
            <div className="tv-wiresheet-slot" data-testid="wiresheet-view">
              {app.activePage && (
                <ConnectedWireSheet
                  pageId={app.activePage}
                  isEditMode={isEditMode}
                  theme={settings.globalTheme === 'light' ? 'light' : 'dark'}
                  onClose={() => editView.chooseView('page')}
                  onChanged={() => app.setHasUnsavedChanges(true)}
                />
              )}
            </div>
          )}
          {p.screen === 'bems' && <BemsScreen />}
          {p.screen === 'psychrometric' && <PsychrometricRoute />}
          {p.screen === 'trend' && (
            <TrendHost tags={app.poller.tags} historyModels={historyModels} isOperationMode={settings.isOperationMode} onOpenCollection={() => openTool('collection')} />
          )}
          {p.screen === 'graphic' && !wireSheetShown && (
            <PageWorkspace isEditMode={isEditMode} actions={pageActions} onChoose={choosePage}>
              <ActivePageView isEditMode={isEditMode} theme={settings.globalTheme} setHasUnsavedChanges={app.setHasUnsavedChanges} onChoosePage={choosePage} onOpenRoute={navigate} activeAlarms={activeAlarms} onOpenAlarmHistory={() => showFeature('alarmHistory')} />
            </PageWorkspace>
          )}
        </PageArea>
      </div>
      {componentListShown && (
        <ComponentList onSaveComponent={pageActions.saveComponentSettings} setHasUnsavedChanges={app.setHasUnsavedChanges} />
      )}
      {isEditMode && <PropertyEditorHost onSave={pageActions.saveComponentSettings} theme={settings.globalTheme} />}
      {!isEditMode && <AlarmTicker />}
      <StatusBar
        isEditMode={isEditMode}
        protocol={enabledProtocolLabel(p.comm)}
        modbusPolling={comm.modbusPolling}
        webServerRunning={servers.webServerRunning}
        webServerAddress={webServerAddress(servers.webServerPort, isDesktop, window.location.hostname)}
        mobileServerRunning={servers.mobileServerRunning}
        saving={p.saving}
        theme={settings.globalTheme}
        onToggleTheme={settings.toggleGlobalTheme}
        user={app.currentUser}
        onLogout={app.logout}
      />
      {exitOpen && <ExitDialog onCancel={() => setExitOpen(false)} onConfirmed={() => void exitApplication(app.forceSave)} />}
      <ToolDialogs
        isEditMode={isEditMode}
        currentUser={app.currentUser}
        projectName={typeof app.currentProject?.name === 'string' ? app.currentProject.name : undefined}
        onTagsDeleted={(keys) => void pageActions.removeTagBindings(keys)}
      />
      <FeatureDialogs isEditMode={isEditMode} currentUser={app.currentUser} commStatus={comm.status} />
      <FramePaletteTools
        paletteOpen={isEditMode && palette && p.screen === 'graphic'}
        onPaletteClose={() => setPalette(false)}
        insert={isEditMode ? insertDialog : null}
        onInsertClose={() => setInsertDialog(null)}
        markUnsaved={() => app.setHasUnsavedChanges(true)}
      />
      {createOpen && (
        <PageCreation
          pages={pages.map((page) => ({ id: page.id, name: typeof page.name === 'string' ? page.name : '', isFolder: page.isFolder === true }))}
          onCreate={(input, options) => pageActions.createPages(input, options)}
          onImport={pageActions.importTemplateContent}
          onClose={closeCreate}
        />
      )}
      {projectActions.infoDialog}
      <BindingWizardHost tags={app.poller.tags} poll={app.poller.fetchTagsManually} setHasUnsavedChanges={app.setHasUnsavedChanges} />
      {fontOpen && <FontDialog current={settings.globalFont} onChoose={settings.changeGlobalFont} onClose={() => setFontOpen(false)} />}
    </div>
  );
}
