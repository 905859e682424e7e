// What each menu id does, given the frame's abilities.
import { kEditMenuActions, type EditActionName, type EditMenuId } from '../../canvas/editor/actions/editActions';
import { fill } from '../../i18n/translate';
import type { FeatureDialogId } from './featureDialogs';
import type { MenuActions, RecentProject } from './menuTable';

export interface MenuDeps {
  t: (key: string) => string;
  toastSuccess: (message: string) => void;
  toastInfo: (message: string) => void;
  toastError: (message: string) => void;
  navigate: (path: string) => void;
  isEditMode: boolean;
  openNewProject: () => void;
  save: () => void;
  openProjectFile: () => void;
  openProjectFileInNewWindow: () => void;
  changeProject: () => void;
  convertProjectFile: () => void;
  saveProjectAs: () => void;
  backupProject: () => void;
  openRecentProject: (project: RecentProject) => void;
  openProjectWindow: (projectId: string) => void;
  clearRecentProjects: () => void;
  logout: () => void;
  exit: () => void;
  openLanguage: () => void;
  openFont: () => void;
  openTagManager: () => void;
  openCommSettings: () => void;
  openDataCollection: () => void;
  // The palette window and the insert dialogs.
  togglePalette: () => void;
  openInsertImage: () => void;
  openInsertAnimation: () => void;
  openSystemLog: () => void;
  openSystemSettings: () => void;
  // The page canvas's zoom.
  zoomIn: () => void;
  zoomOut: () => void;
  zoomReset: () => void;
  toggleDevtools: () => void;
  openReleaseNotes: () => void;
  launchRemoteSupport: () => Promise<{ success?: boolean; error?: string } | undefined>;
  switchMode: () => void;
  // The page list's commands (edit mode).
  openPageCreate: () => void;
  importTemplates: () => void;
  closeActivePage: () => void;
  closeAllPages: () => void;
  promptCanvasSize: () => void;
  setActiveStartPage: () => void;
  // An edit command of the action table.
  runEdit: (name: EditActionName) => void;
  checkForUpdate: () => void;
  downgrade: () => void;
  doUpdate: () => void;
  dismissUpdate: () => void;
  // The feature windows (alarms, logic, servers, accounts, logs, help...).
  showFeature: (id: FeatureDialogId) => void;
  // Empties the in-memory alarm rule list (the file stays).
  resetAlarmRules: () => void;
  clearToasts: () => void;
}

// The edit menu's entries run their actions of the table.
function editMenu(d: MenuDeps): Record<EditMenuId, () => void> {
  return Object.fromEntries(kEditMenuActions.map((a) => [a.menu.id, () => d.runEdit(a.name)])) as Record<EditMenuId, () => void>;
}

const message = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function menuActions(d: MenuDeps): MenuActions {
  return {
    file_new_page: () => d.openPageCreate(),
    file_open: () => d.importTemplates(),
    file_close: () => d.closeActivePage(),
    file_close_all: () => d.closeAllPages(),
    file_layout: () => d.promptCanvasSize(),
    file_page_setup: () => d.promptCanvasSize(),
    file_fixed_page: () => d.setActiveStartPage(),
    ...editMenu(d),
    file_new_proj: () => d.openNewProject(),
    file_open_proj: () => d.openProjectFile(),
    file_open_proj_new_window: () => d.openProjectFileInNewWindow(),
    file_close_proj: () => d.changeProject(),
    file_convert_proj: () => d.convertProjectFile(),
    file_save_as: () => d.saveProjectAs(),
    help_backup: () => d.backupProject(),
    file_save: () => d.save(),
    file_save_all: () => d.save(),
    file_recent_project: (project) => project && d.openRecentProject(project),
    file_open_new_window: (project) => project && d.openProjectWindow(String(project.id ?? '')),
    file_clear_recent_projects: () => {
      d.clearRecentProjects();
      d.toastSuccess(d.t('frame.recentCleared'));
    },
    file_logout: () => d.logout(),
    file_exit: () => d.exit(),
    view_zoom_in: () => d.zoomIn(),
    view_zoom_out: () => d.zoomOut(),
    view_reset: () => d.zoomReset(),
    view_language: () => d.openLanguage(),
    view_font: () => d.openFont(),
    tools_tag: () => d.openTagManager(),
    tools_comm: () => d.openCommSettings(),
    tools_data_collection: () => d.openDataCollection(),
    tools_psychrometric: () => d.navigate(d.isEditMode ? '/edit/psychrometric' : '/monitor/psychrometric'),
    tools_toolbox: () => d.togglePalette(),
    tools_insert_image: () => d.openInsertImage(),
    tools_insert_anim: () => d.openInsertAnimation(),
    tools_system_settings: () => d.openSystemSettings(),
    help_system_log: () => d.openSystemLog(),
    toggle_devtools: () => d.toggleDevtools(),
    help_release_notes: () => d.openReleaseNotes(),
    help_remote_support: () => {
      d.toastInfo(d.t('frame.remotePreparing'));
      d.launchRemoteSupport().then(
        (reply) => {
          if (!reply?.success) d.toastError(fill(d.t('frame.remoteFailed'), { message: reply?.error ?? '' }));
        },
        (error: unknown) => d.toastError(fill(d.t('frame.errorOccurred'), { message: message(error) })),
      );
    },
    help_check_update: () => d.checkForUpdate(),
    help_downgrade: () => d.downgrade(),
    do_update: () => d.doUpdate(),
    dismiss_update: () => d.dismissUpdate(),
    toggle_edit_mode: () => d.switchMode(),
    tools_logic_designer: () => d.showFeature('logicDesigner'),
    tools_mobile_server: () => d.showFeature('mobileServer'),
    tools_web_server: () => d.showFeature('webServer'),
    tools_network_status: () => d.showFeature('networkStatus'),
    tools_access_log: () => d.showFeature('accessLog'),
    tools_account: () => d.showFeature('account'),
    tools_security_dashboard: () => d.showFeature('securityMonitor'),
    tools_alarm: () => d.showFeature('alarmRules'),
    alarm_settings: () => d.showFeature('alarmRules'),
    alarm_history: () => {
      d.showFeature('alarmHistory');
      d.clearToasts();
    },
    alarm_reset: () => d.resetAlarmRules(),
    help_about: () => d.showFeature('about'),
    help_view: () => d.showFeature('help'),
  };
}
