// The menu bar's one id table: every entry of every menu, in the order the bar shows it, with
// the conditions under which it shows. The bar and the handler both read from here.
import { kEditMenuActions } from '../../canvas/editor/actions/editActions';

export type MenuName =
  | 'file'
  | 'edit'
  | 'view'
  | 'tools'
  | 'settingsView'
  | 'statusHistory'
  | 'alarm'
  | 'system'
  | 'update'
  | 'help'
  | 'updateAvailable';

export const kMenuIds = [
  'file_new_page',
  'file_open',
  'file_close',
  'file_close_all',
  'file_layout',
  'file_page_setup',
  'file_fixed_page',
  'edit_undo',
  'edit_cut',
  'edit_copy',
  'edit_paste',
  'edit_delete',
  'file_new_proj',
  'file_open_proj',
  'file_open_proj_new_window',
  'file_close_proj',
  'file_convert_proj',
  'file_save',
  'file_save_as',
  'file_save_all',
  'file_recent_project',
  'file_open_new_window',
  'file_clear_recent_projects',
  'file_logout',
  'file_exit',
  'view_zoom_in',
  'view_zoom_out',
  'view_reset',
  'view_language',
  'view_font',
  'tools_tag',
  'tools_comm',
  'tools_data_collection',
  'tools_psychrometric',
  'tools_toolbox',
  'tools_insert_image',
  'tools_insert_anim',
  'tools_system_settings',
  'help_system_log',
  'help_backup',
  'toggle_devtools',
  'help_release_notes',
  'help_remote_support',
  'help_check_update',
  'help_downgrade',
  'do_update',
  'dismiss_update',
  'toggle_edit_mode',
  'tools_logic_designer',
  'tools_mobile_server',
  'tools_web_server',
  'tools_network_status',
  'tools_access_log',
  'tools_account',
  'tools_security_dashboard',
  'tools_alarm',
  'alarm_settings',
  'alarm_history',
  'alarm_reset',
  'help_about',
  'help_view',
] as const;

export type MenuId = (typeof kMenuIds)[number];

export function isMenuId(value: unknown): value is MenuId {
  return typeof value === 'string' && (kMenuIds as readonly string[]).includes(value);
}

export interface MenuRow {
  menu: MenuName;
  // 'recent' is the submenu of recent projects, whose items carry their own ids; 'update_info'
  // is the text line of the update menu (versions, not clickable).
  id: MenuId | 'recent' | 'update_info';
  label: string;
  mode?: 'edit' | 'monitoring';
  // Not shown in a browser.
  desktopOnly?: boolean;
  // Shown in a browser, but refused there with this reason: it saves project files or needs the
  // desktop shell, which a browser has not.
  browser?: BrowserReason;
  // The key the entry stands for, shown beside it.
  shortcut?: string;
  module?: 'psychrometric';
  // Shown only while an update is known (the last check found one and it was not dismissed).
  update?: true;
}

export type BrowserReason = 'road.cannotSave' | 'road.desktopOnly';

export const kMenuTitles: Record<MenuName, string> = {
  file: 'menu.file',
  edit: 'menu.edit',
  view: 'menu.view',
  tools: 'menu.tools',
  settingsView: 'menu.settingsView',
  statusHistory: 'menu.statusHistory',
  alarm: 'menu.alarm',
  system: 'menu.system',
  update: 'menu.update',
  help: 'menu.help',
  updateAvailable: 'menu.updateAvailable',
};

// The menus of each mode, left to right.
export const kEditMenus: readonly MenuName[] = ['file', 'edit', 'view', 'tools', 'alarm', 'system', 'update', 'help', 'updateAvailable'];
export const kMonitoringMenus: readonly MenuName[] = ['settingsView', 'statusHistory', 'alarm', 'system', 'update', 'help', 'updateAvailable'];

export const kMenuRows: readonly MenuRow[] = [
  { menu: 'file', id: 'file_new_page', label: 'menu.file.newPage' },
  { menu: 'file', id: 'file_open', label: 'menu.file.openPage' },
  { menu: 'file', id: 'file_close', label: 'menu.file.close' },
  { menu: 'file', id: 'file_close_all', label: 'menu.file.closeAll' },
  { menu: 'file', id: 'file_new_proj', label: 'menu.file.newProject', browser: 'road.desktopOnly' },
  { menu: 'file', id: 'file_open_proj', label: 'menu.file.openProject', browser: 'road.desktopOnly' },
  { menu: 'file', id: 'file_open_proj_new_window', label: 'menu.file.openProjectWindow', browser: 'road.desktopOnly' },
  { menu: 'file', id: 'file_save', label: 'menu.file.save', browser: 'road.cannotSave' },
  { menu: 'file', id: 'file_save_as', label: 'menu.file.saveAs', browser: 'road.cannotSave' },
  { menu: 'file', id: 'file_save_all', label: 'menu.file.saveAll', browser: 'road.cannotSave' },
  { menu: 'file', id: 'recent', label: 'menu.file.recent' },
  { menu: 'file', id: 'file_logout', label: 'menu.file.logout' },
  { menu: 'file', id: 'file_exit', label: 'menu.file.exit', browser: 'road.desktopOnly' },
  // The edit menu is the action table's.
  ...kEditMenuActions.map((a): MenuRow => (a.shortcut === undefined ? { menu: 'edit', id: a.menu.id, label: a.menu.label } : { menu: 'edit', id: a.menu.id, label: a.menu.label, shortcut: a.shortcut })),
  { menu: 'view', id: 'view_zoom_in', label: 'menu.view.zoomIn' },
  { menu: 'view', id: 'view_zoom_out', label: 'menu.view.zoomOut' },
  { menu: 'view', id: 'view_reset', label: 'menu.view.reset' },
  { menu: 'view', id: 'view_language', label: 'menu.view.language' },
  { menu: 'view', id: 'view_font', label: 'menu.view.font' },
  { menu: 'tools', id: 'tools_tag', label: 'menu.tools.tag' },
  { menu: 'tools', id: 'tools_comm', label: 'menu.tools.comm' },
  { menu: 'tools', id: 'tools_data_collection', label: 'menu.tools.dataCollection' },
  { menu: 'tools', id: 'tools_logic_designer', label: 'menu.tools.logicDesigner' },
  { menu: 'tools', id: 'tools_mobile_server', label: 'menu.tools.mobileServer' },
  { menu: 'tools', id: 'tools_web_server', label: 'menu.tools.webServer' },
  { menu: 'tools', id: 'tools_psychrometric', label: 'menu.tools.psychrometric', module: 'psychrometric' },
  { menu: 'tools', id: 'tools_toolbox', label: 'menu.tools.toolbox' },
  { menu: 'tools', id: 'tools_insert_image', label: 'menu.tools.insertImage' },
  { menu: 'tools', id: 'tools_insert_anim', label: 'menu.tools.insertAnim' },
  { menu: 'tools', id: 'tools_network_status', label: 'menu.tools.networkStatus' },
  { menu: 'tools', id: 'tools_access_log', label: 'menu.tools.accessLog' },
  { menu: 'tools', id: 'tools_account', label: 'menu.tools.account' },
  { menu: 'settingsView', id: 'tools_tag', label: 'menu.settingsView.tag' },
  { menu: 'settingsView', id: 'tools_comm', label: 'menu.settingsView.comm' },
  { menu: 'settingsView', id: 'tools_data_collection', label: 'menu.settingsView.dataCollection' },
  { menu: 'settingsView', id: 'tools_logic_designer', label: 'menu.settingsView.logicDesigner' },
  { menu: 'settingsView', id: 'tools_psychrometric', label: 'menu.tools.psychrometric', module: 'psychrometric' },
  { menu: 'statusHistory', id: 'tools_network_status', label: 'menu.tools.networkStatus' },
  { menu: 'statusHistory', id: 'tools_access_log', label: 'menu.tools.accessLog' },
  { menu: 'alarm', id: 'alarm_settings', label: 'menu.alarm.settings', mode: 'edit' },
  { menu: 'alarm', id: 'alarm_settings', label: 'menu.alarm.settingsReadOnly', mode: 'monitoring' },
  { menu: 'alarm', id: 'alarm_history', label: 'menu.alarm.history' },
  { menu: 'system', id: 'tools_system_settings', label: 'menu.system.settings' },
  { menu: 'system', id: 'tools_security_dashboard', label: 'menu.system.securityDashboard' },
  { menu: 'system', id: 'help_system_log', label: 'menu.system.log' },
  { menu: 'system', id: 'help_backup', label: 'menu.system.backup', browser: 'road.desktopOnly' },
  { menu: 'system', id: 'toggle_devtools', label: 'menu.system.devtools', desktopOnly: true },
  { menu: 'system', id: 'help_about', label: 'menu.system.about' },
  { menu: 'system', id: 'file_logout', label: 'menu.file.logout', mode: 'monitoring' },
  { menu: 'system', id: 'file_exit', label: 'menu.file.exit', mode: 'monitoring', browser: 'road.desktopOnly' },
  { menu: 'update', id: 'help_check_update', label: 'menu.update.check', browser: 'road.desktopOnly' },
  { menu: 'update', id: 'help_downgrade', label: 'menu.update.downgrade' },
  { menu: 'updateAvailable', id: 'update_info', label: 'menu.updateAvailable.info', update: true },
  { menu: 'updateAvailable', id: 'do_update', label: 'menu.updateAvailable.do', update: true },
  { menu: 'updateAvailable', id: 'dismiss_update', label: 'menu.updateAvailable.dismiss', update: true },
  { menu: 'help', id: 'help_view', label: 'menu.help.view' },
  { menu: 'help', id: 'help_release_notes', label: 'menu.help.releaseNotes' },
  { menu: 'help', id: 'help_remote_support', label: 'menu.help.remoteSupport', browser: 'road.desktopOnly' },
];

export interface MenuConditions {
  isEditMode: boolean;
  isDesktop: boolean;
  psychrometricOn: boolean;
  updateKnown?: boolean;
  // The administrator of a window that is not the viewer: it may open the editor from monitoring.
  mayEdit?: boolean;
}

// A row as the bar shows it: `refused` holds the reason when this road cannot do it.
export interface ShownRow extends MenuRow {
  refused?: BrowserReason;
}

export interface ShownMenu {
  menu: MenuName;
  title: string;
  rows: ShownRow[];
}

// The menus the bar shows; a menu left without entries is not shown.
export function menuBar(c: MenuConditions): ShownMenu[] {
  const mode = c.isEditMode ? 'edit' : 'monitoring';
  const shows = (row: MenuRow) =>
    (row.mode === undefined || row.mode === mode) &&
    (!row.desktopOnly || c.isDesktop) &&
    (row.module !== 'psychrometric' || c.psychrometricOn) &&
    (!row.update || c.updateKnown === true);
  const shown = (row: MenuRow): ShownRow => (row.browser && !c.isDesktop ? { ...row, refused: row.browser } : row);
  return (c.isEditMode ? kEditMenus : kMonitoringMenus)
    .map((menu) => ({ menu, title: kMenuTitles[menu], rows: kMenuRows.filter((row) => row.menu === menu && shows(row)).map(shown) }))
    .filter((menu) => menu.rows.length > 0);
}

// The button at the right end of the bar: to monitoring from edit mode, to the editor from a
// desktop monitoring window, and from a browser's monitoring for the administrator.
export function modeButtonLabel(c: MenuConditions): string | null {
  if (c.isEditMode) return 'menu.toMonitoring';
  return c.isDesktop || c.mayEdit === true ? 'menu.toEdit' : null;
}

export interface RecentProject {
  name?: string;
  nameKey?: string;
  path?: string;
  id?: string;
  openedAt?: number;
}

// A recent project's label: the last segment of its path, else its name, else "Unknown".
export function recentProjectLabel(project: RecentProject): string {
  const segment = (project.path ?? '').split(/[\\/]/).filter((s) => s.length > 0).pop();
  return segment || project.name || 'Unknown';
}

export function parseRecentProjects(text: string | null): RecentProject[] {
  if (!text) return [];
  try {
    const list = JSON.parse(text) as unknown;
    return Array.isArray(list) ? list.filter((p): p is RecentProject => !!p && typeof p === 'object').slice(0, 9) : [];
  } catch {
    return [];
  }
}

export const kRecentProjectsKey = 'scada_recent_projects';

export type MenuActions = Record<MenuId, (project?: RecentProject) => void>;

// Turns a menu id into its action; ids it does not know do nothing.
export function dispatchMenu(actions: MenuActions, id: unknown, project?: RecentProject): boolean {
  if (!isMenuId(id)) return false;
  actions[id](project);
  return true;
}
