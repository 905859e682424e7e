import { describe, expect, it, vi } from 'vitest';

import { menuActions, type MenuDeps } from '../../../src/app/frame/menuActions';
import {
  dispatchMenu,
  kMenuIds,
  kMenuRows,
  menuBar,
  modeButtonLabel,
  parseRecentProjects,
  recentProjectLabel,
  type MenuId,
} from '../../../src/app/frame/menuTable';
import { editSidebarDrag, editSidebarShownWidth, monitorSidebarDrag } from '../../../src/app/frame/sidebarDrag';
import { shortcutFor, type KeyPress } from '../../../src/app/hooks/shortcuts';
import { runningPort, webServerAddress } from '../../../src/app/hooks/useServerStatus';

const ids = (menus: ReturnType<typeof menuBar>) => menus.map((m) => [m.menu, m.rows.map((r) => r.id)]);

describe('menu bar', () => {
  it('shows the menus of each mode in order, entries by window kind and module', () => {
    expect(ids(menuBar({ isEditMode: true, isDesktop: true, psychrometricOn: true }))).toEqual([
      ['file', ['file_new_page', 'file_open', 'file_close', 'file_close_all', 'file_new_proj', 'file_open_proj', 'file_open_proj_new_window', 'file_save', 'file_save_as', 'file_save_all', 'recent', 'file_logout', 'file_exit']],
      ['edit', ['edit_undo', 'edit_cut', 'edit_copy', 'edit_paste', 'edit_delete']],
      ['view', ['view_zoom_in', 'view_zoom_out', 'view_reset', 'view_language', 'view_font']],
      ['tools', ['tools_tag', 'tools_comm', 'tools_data_collection', 'tools_logic_designer', 'tools_mobile_server', 'tools_web_server', 'tools_psychrometric', 'tools_toolbox', 'tools_insert_image', 'tools_insert_anim', 'tools_network_status', 'tools_access_log', 'tools_account']],
      ['alarm', ['alarm_settings', 'alarm_history']],
      ['system', ['tools_system_settings', 'tools_security_dashboard', 'help_system_log', 'help_backup', 'toggle_devtools', 'help_about']],
      ['update', ['help_check_update', 'help_downgrade']],
      ['help', ['help_view', 'help_release_notes', 'help_remote_support']],
    ]);
    // A browser has no developer tools; a menu left empty is not shown.
    const browserEdit = menuBar({ isEditMode: true, isDesktop: false, psychrometricOn: false });
    expect(ids(browserEdit)).toEqual([
      ['file', ['file_new_page', 'file_open', 'file_close', 'file_close_all', 'file_new_proj', 'file_open_proj', 'file_open_proj_new_window', 'file_save', 'file_save_as', 'file_save_all', 'recent', 'file_logout', 'file_exit']],
      ['edit', ['edit_undo', 'edit_cut', 'edit_copy', 'edit_paste', 'edit_delete']],
      ['view', ['view_zoom_in', 'view_zoom_out', 'view_reset', 'view_language', 'view_font']],
      ['tools', ['tools_tag', 'tools_comm', 'tools_data_collection', 'tools_logic_designer', 'tools_mobile_server', 'tools_web_server', 'tools_toolbox', 'tools_insert_image', 'tools_insert_anim', 'tools_network_status', 'tools_access_log', 'tools_account']],
      ['alarm', ['alarm_settings', 'alarm_history']],
      ['system', ['tools_system_settings', 'tools_security_dashboard', 'help_system_log', 'help_backup', 'help_about']],
      ['update', ['help_check_update', 'help_downgrade']],
      ['help', ['help_view', 'help_release_notes', 'help_remote_support']],
    ]);
    // What saves project files or needs the shell shows in a browser refused, with the reason.
    const refused = (menus: ReturnType<typeof menuBar>) => menus.flatMap((m) => m.rows.filter((r) => r.refused).map((r) => [r.id, r.refused]));
    expect(refused(browserEdit)).toEqual([
      ['file_new_proj', 'road.desktopOnly'],
      ['file_open_proj', 'road.desktopOnly'],
      ['file_open_proj_new_window', 'road.desktopOnly'],
      ['file_save', 'road.cannotSave'],
      ['file_save_as', 'road.cannotSave'],
      ['file_save_all', 'road.cannotSave'],
      ['file_exit', 'road.desktopOnly'],
      ['help_backup', 'road.desktopOnly'],
      ['help_check_update', 'road.desktopOnly'],
      ['help_remote_support', 'road.desktopOnly'],
    ]);
    expect(refused(menuBar({ isEditMode: true, isDesktop: true, psychrometricOn: false }))).toEqual([]);
    expect(ids(menuBar({ isEditMode: false, isDesktop: true, psychrometricOn: true }))).toEqual([
      ['settingsView', ['tools_tag', 'tools_comm', 'tools_data_collection', 'tools_logic_designer', 'tools_psychrometric']],
      ['statusHistory', ['tools_network_status', 'tools_access_log']],
      ['alarm', ['alarm_settings', 'alarm_history']],
      ['system', ['tools_system_settings', 'tools_security_dashboard', 'help_system_log', 'help_backup', 'toggle_devtools', 'help_about', 'file_logout', 'file_exit']],
      ['update', ['help_check_update', 'help_downgrade']],
      ['help', ['help_view', 'help_release_notes', 'help_remote_support']],
    ]);
    // While a found update is kept, its menu follows with the versions line and two entries.
    expect(ids(menuBar({ isEditMode: false, isDesktop: false, psychrometricOn: false, updateKnown: true })).slice(-2)).toEqual([
      ['help', ['help_view', 'help_release_notes', 'help_remote_support']],
      ['updateAvailable', ['update_info', 'do_update', 'dismiss_update']],
    ]);
  });

  it('offers the mode button from edit mode everywhere, back to the editor in the desktop and for a browser administrator', () => {
    expect(modeButtonLabel({ isEditMode: true, isDesktop: false, psychrometricOn: false })).toBe('menu.toMonitoring');
    expect(modeButtonLabel({ isEditMode: false, isDesktop: true, psychrometricOn: false })).toBe('menu.toEdit');
    expect(modeButtonLabel({ isEditMode: false, isDesktop: false, psychrometricOn: false, mayEdit: true })).toBe('menu.toEdit');
    expect(modeButtonLabel({ isEditMode: false, isDesktop: false, psychrometricOn: false, mayEdit: false })).toBeNull();
  });

  it('labels recent projects by path, name or "Unknown" and keeps nine', () => {
    expect(recentProjectLabel({ path: 'C:\\Users\\a\\Documents\\Tavrix\\projects\\Plant A\\', name: 'x' })).toBe('Plant A');
    expect(recentProjectLabel({ path: '/home/a/projects/b', name: 'x' })).toBe('b');
    expect(recentProjectLabel({ path: '', name: 'Named' })).toBe('Named');
    expect(recentProjectLabel({})).toBe('Unknown');
    const many = JSON.stringify(Array.from({ length: 12 }, (_, i) => ({ id: `p${i}` })));
    expect(parseRecentProjects(many)).toHaveLength(9);
    expect(parseRecentProjects('not json')).toEqual([]);
    expect(parseRecentProjects('{"a":1}')).toEqual([]);
  });
});

describe('menu handler', () => {
  type Dep = Exclude<keyof MenuDeps, 't' | 'isEditMode'>;
  const make = (isEditMode = true) => {
    const calls: Array<[Dep, unknown[]]> = [];
    const record =
      (name: Dep) =>
      (...args: unknown[]) => {
        calls.push([name, args]);
        return name === 'launchRemoteSupport' ? Promise.resolve({ success: true }) : undefined;
      };
    const deps = new Proxy({ t: (k: string) => k, isEditMode } as MenuDeps, {
      get: (target, key: string) => (key in target ? target[key as keyof MenuDeps] : record(key as Dep)),
    });
    return { actions: menuActions(deps), calls };
  };

  // Every id of the table, what it reaches. Rows added to the table without a case here fail.
  const cases: Record<MenuId, { want: Array<[Dep, unknown[]]>; project?: object; edit?: boolean }> = {
    file_new_page: { want: [['openPageCreate', []]] },
    file_open: { want: [['importTemplates', []]] },
    file_close: { want: [['closeActivePage', []]] },
    file_close_all: { want: [['closeAllPages', []]] },
    file_layout: { want: [['promptCanvasSize', []]] },
    file_page_setup: { want: [['promptCanvasSize', []]] },
    file_fixed_page: { want: [['setActiveStartPage', []]] },
    edit_undo: { want: [['runEdit', ['undo']]] },
    edit_cut: { want: [['runEdit', ['cut']]] },
    edit_copy: { want: [['runEdit', ['copy']]] },
    edit_paste: { want: [['runEdit', ['paste']]] },
    edit_delete: { want: [['runEdit', ['delete']]] },
    file_new_proj: { want: [['openNewProject', []]] },
    file_open_proj: { want: [['openProjectFile', []]] },
    file_open_proj_new_window: { want: [['openProjectFileInNewWindow', []]] },
    file_close_proj: { want: [['changeProject', []]] },
    file_convert_proj: { want: [['convertProjectFile', []]] },
    file_save_as: { want: [['saveProjectAs', []]] },
    help_backup: { want: [['backupProject', []]] },
    file_save: { want: [['save', []]] },
    file_save_all: { want: [['save', []]] },
    file_recent_project: { project: { id: 'p1', path: '/x/p1' }, want: [['openRecentProject', [{ id: 'p1', path: '/x/p1' }]]] },
    file_open_new_window: { project: { id: 'p2' }, want: [['openProjectWindow', ['p2']]] },
    file_clear_recent_projects: { want: [['clearRecentProjects', []], ['toastSuccess', ['frame.recentCleared']]] },
    file_logout: { want: [['logout', []]] },
    file_exit: { want: [['exit', []]] },
    view_zoom_in: { want: [['zoomIn', []]] },
    view_zoom_out: { want: [['zoomOut', []]] },
    view_reset: { want: [['zoomReset', []]] },
    view_language: { want: [['openLanguage', []]] },
    view_font: { want: [['openFont', []]] },
    tools_tag: { want: [['openTagManager', []]] },
    tools_comm: { want: [['openCommSettings', []]] },
    tools_data_collection: { want: [['openDataCollection', []]] },
    tools_psychrometric: { edit: false, want: [['navigate', ['/monitor/psychrometric']]] },
    tools_toolbox: { want: [['togglePalette', []]] },
    tools_insert_image: { want: [['openInsertImage', []]] },
    tools_insert_anim: { want: [['openInsertAnimation', []]] },
    tools_system_settings: { want: [['openSystemSettings', []]] },
    help_system_log: { want: [['openSystemLog', []]] },
    toggle_devtools: { want: [['toggleDevtools', []]] },
    help_release_notes: { want: [['openReleaseNotes', []]] },
    help_remote_support: { want: [['toastInfo', ['frame.remotePreparing']], ['launchRemoteSupport', []]] },
    help_check_update: { want: [['checkForUpdate', []]] },
    help_downgrade: { want: [['downgrade', []]] },
    do_update: { want: [['doUpdate', []]] },
    dismiss_update: { want: [['dismissUpdate', []]] },
    toggle_edit_mode: { want: [['switchMode', []]] },
    tools_logic_designer: { want: [['showFeature', ['logicDesigner']]] },
    tools_mobile_server: { want: [['showFeature', ['mobileServer']]] },
    tools_web_server: { want: [['showFeature', ['webServer']]] },
    tools_network_status: { want: [['showFeature', ['networkStatus']]] },
    tools_access_log: { want: [['showFeature', ['accessLog']]] },
    tools_account: { want: [['showFeature', ['account']]] },
    tools_security_dashboard: { want: [['showFeature', ['securityMonitor']]] },
    tools_alarm: { want: [['showFeature', ['alarmRules']]] },
    alarm_settings: { want: [['showFeature', ['alarmRules']]] },
    alarm_history: { want: [['showFeature', ['alarmHistory']], ['clearToasts', []]] },
    alarm_reset: { want: [['resetAlarmRules', []]] },
    help_about: { want: [['showFeature', ['about']]] },
    help_view: { want: [['showFeature', ['help']]] },
  };

  it('has an action for every id of the table, each reaching its target', () => {
    const tableIds = new Set<string>(kMenuRows.map((r) => r.id).filter((id) => id !== 'recent' && id !== 'update_info'));
    for (const id of tableIds) expect(kMenuIds).toContain(id);
    expect(Object.keys(cases).sort()).toEqual([...kMenuIds].sort());
    for (const id of kMenuIds) {
      const c = cases[id];
      const { actions, calls } = make(c.edit ?? true);
      expect(typeof actions[id], id).toBe('function');
      expect(dispatchMenu(actions, id, c.project)).toBe(true);
      expect(calls, id).toEqual(c.want);
    }
  });

  it('ignores ids it does not know, such as those of screens not here', () => {
    const { actions, calls } = make();
    for (const id of ['file_preview', 'window_palette', '', null, 42]) expect(dispatchMenu(actions, id)).toBe(false);
    expect(calls).toEqual([]);
  });

  it('reports a refused or failed remote support start', async () => {
    for (const [reply, want] of [
      [() => Promise.resolve({ success: false, error: 'no installer' }), 'frame.remoteFailed'],
      [() => Promise.reject(new Error('down')), 'frame.errorOccurred'],
    ] as const) {
      const toastError = vi.fn();
      const deps = { t: (k: string) => `${k}:{message}`, toastInfo: vi.fn(), toastError, launchRemoteSupport: reply } as unknown as MenuDeps;
      menuActions(deps).help_remote_support();
      await vi.waitFor(() => expect(toastError).toHaveBeenCalledOnce());
      expect(toastError.mock.calls[0]![0]).toBe(`${want}:${want === 'frame.remoteFailed' ? 'no installer' : 'down'}`);
    }
  });
});

describe('sidebar drags', () => {
  it.each([
    [90, { collapsed: true }],
    [99, { collapsed: true }],
    [100, { collapsed: false, width: 180 }],
    [320, { collapsed: false, width: 320 }],
    [700, { collapsed: false, width: 600 }],
  ])('monitoring sidebar at x=%d', (x, want) => expect(monitorSidebarDrag(x)).toEqual(want));

  it.each([
    [40, { open: false, width: 300 }],
    [50, { open: true, width: 200 }],
    [199, { open: true, width: 200 }],
    [420, { open: true, width: 420 }],
    [601, { open: true, width: 600 }],
  ])('edit sidebar at x=%d', (x, want) => expect(editSidebarDrag(x)).toEqual(want));

  it('shows the edit sidebar at least 300 wide', () => {
    expect([240, 200, 300, 450].map(editSidebarShownWidth)).toEqual([300, 300, 300, 450]);
  });
});

describe('keyboard commands', () => {
  const input = { tagName: 'INPUT' } as unknown as EventTarget;
  const textarea = { tagName: 'TEXTAREA' } as unknown as EventTarget;
  const select = { tagName: 'select' } as unknown as EventTarget;
  const editable = { tagName: 'DIV', isContentEditable: true } as unknown as EventTarget;
  const body = { tagName: 'BODY' } as unknown as EventTarget;
  const key = (k: string, mods: Partial<KeyPress> = {}, target: EventTarget | null = body): KeyPress => ({
    key: k,
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    altKey: false,
    target,
    ...mods,
  });
  const cases: Array<[string, KeyPress, { edit: boolean; desktop: boolean }, string | null]> = [
    ['Ctrl+Shift+S saves all', key('S', { ctrlKey: true, shiftKey: true }), { edit: true, desktop: true }, 'saveAll'],
    ['Cmd+Shift+S saves all', key('s', { metaKey: true, shiftKey: true }), { edit: false, desktop: false }, 'saveAll'],
    ['Ctrl+Shift+S in an input is the input\'s', key('S', { ctrlKey: true, shiftKey: true }, input), { edit: true, desktop: true }, null],
    ['Ctrl+1 opens the project tab in edit mode', key('1', { ctrlKey: true }), { edit: true, desktop: true }, 'sidebarProject'],
    ['Ctrl+1 in a text area is ignored', key('1', { ctrlKey: true }, textarea), { edit: true, desktop: true }, null],
    ['Ctrl+1 in a select is ignored', key('1', { ctrlKey: true }, select), { edit: true, desktop: true }, null],
    ['Ctrl+1 in editable text is ignored', key('1', { ctrlKey: true }, editable), { edit: true, desktop: true }, null],
    ['Ctrl+Alt+1 is not a command', key('1', { ctrlKey: true, altKey: true }), { edit: true, desktop: true }, null],
    ['Ctrl+1 in monitoring is not a command', key('1', { ctrlKey: true }), { edit: false, desktop: true }, null],
    ['Ctrl+Shift+L opens the log, inside inputs too', key('L', { ctrlKey: true, shiftKey: true }, input), { edit: true, desktop: false }, 'systemLog'],
    ['Ctrl+T opens the page creation in edit mode', key('t', { ctrlKey: true }), { edit: true, desktop: true }, 'newPage'],
    ['Ctrl+T in monitoring is not a command', key('t', { ctrlKey: true }), { edit: false, desktop: true }, null],
    ['Ctrl+W deletes the active page in edit mode', key('W', { ctrlKey: true }), { edit: true, desktop: false }, 'closePage'],
    ['Ctrl+W in an input is the input\'s', key('w', { ctrlKey: true }, input), { edit: true, desktop: false }, null],
    ['Ctrl+Z undoes', key('z', { ctrlKey: true }), { edit: true, desktop: false }, 'undo'],
    ['Ctrl+Shift+Z redoes', key('Z', { ctrlKey: true, shiftKey: true }), { edit: true, desktop: false }, 'redo'],
    ['Ctrl+Y redoes', key('y', { metaKey: true }), { edit: true, desktop: false }, 'redo'],
    ['Ctrl+= zooms in', key('=', { ctrlKey: true }), { edit: true, desktop: true }, 'zoomIn'],
    ['Ctrl++ zooms in', key('+', { ctrlKey: true, shiftKey: true }), { edit: false, desktop: false }, 'zoomIn'],
    ['Ctrl+- zooms out', key('-', { ctrlKey: true }), { edit: true, desktop: false }, 'zoomOut'],
    ['Ctrl+- in an input is the input\'s', key('-', { ctrlKey: true }, input), { edit: true, desktop: false }, null],
    ['Ctrl+Z in a text area is the text area\'s', key('z', { ctrlKey: true }, textarea), { edit: true, desktop: false }, null],
    ['F11 in monitoring', key('F11'), { edit: false, desktop: false }, 'fullscreen'],
    ['F11 in edit mode', key('F11'), { edit: true, desktop: false }, null],
    ['F12 in the desktop', key('F12', {}, input), { edit: true, desktop: true }, 'devtools'],
    ['F12 in a browser is the browser\'s', key('F12'), { edit: true, desktop: false }, null],
    ['a plain letter', key('s'), { edit: true, desktop: true }, null],
    ['Ctrl+S saves the page list', key('s', { ctrlKey: true }), { edit: true, desktop: true }, 'savePages'],
    ['Ctrl+S in a browser too (it says why it cannot)', key('S', { metaKey: true }), { edit: false, desktop: false }, 'savePages'],
    ['Ctrl+Shift+S saves the whole project', key('S', { ctrlKey: true, shiftKey: true }), { edit: true, desktop: true }, 'saveAll'],
    ['Ctrl+S in an input is the input\'s', key('s', { ctrlKey: true }, input), { edit: true, desktop: true }, null],
    ['Ctrl+Alt+S is not a command', key('s', { ctrlKey: true, altKey: true }), { edit: true, desktop: true }, null],
    ['F1 opens the help, in either mode and inside inputs', key('F1', {}, input), { edit: false, desktop: false }, 'help'],
  ];
  it.each(cases)('%s', (_name, press, c, want) => expect(shortcutFor(press, c.edit, c.desktop)).toBe(want));
});

describe('web server address', () => {
  it.each([
    [{ isRunning: true, port: 8080, listeningPort: 43117 }, 43117],
    [{ isRunning: true, port: 9090 }, 9090],
    [{ isRunning: false, port: 8080, listeningPort: 8080 }, null],
    [{ isRunning: true }, null],
    [undefined, null],
  ])('a status reply %j answers on %s', (reply, want) => expect(runningPort(reply)).toBe(want));

  it.each([
    [9090, true, '192.168.0.7', 'localhost:9090'],
    [9090, false, '192.168.0.7', '192.168.0.7:9090'],
    [9090, false, '', 'localhost:9090'],
    [null, false, 'plant.local', 'plant.local'],
  ] as const)('port %s, desktop %s, page host %j -> %s', (port, desktop, host, want) =>
    expect(webServerAddress(port, desktop, host)).toBe(want),
  );
});
