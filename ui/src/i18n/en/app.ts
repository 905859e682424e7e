// English texts; a key missing here falls back to Korean.
import { kAppVersion } from '../../platform/version';

export const enApp: Readonly<Record<string, string>> = {
  'app.systemRunning': 'System running',
  'app.editMode': 'Edit Mode',
  'app.editEnd': 'End Editing',
  'app.tab.graphic': 'Monitoring',
  'app.tab.trend': 'Trend Analysis',
  'app.tab.schedule': 'Schedule',
  'app.tab.report': 'Reports',
  'app.exitConfirm': 'Exit Program',
  'app.exitConfirmDesc': 'All running processes will be terminated. Are you sure you want to exit?',
  'app.noPages': 'No pages yet.',
  'app.addPageToStart': 'Add a page to get started.',
  'app.enterEditModeToAdd': 'Pages can be added in edit mode.',
  'app.addPage': 'Add Page',

  'common.undo': 'Undo',
  'common.cancel': 'Cancel',
  'common.save': 'Save',
  'common.close': 'Close',
  'common.exit': 'Exit',
  'common.exitConfirm': 'Do you want to exit?',
  'common.confirm': 'OK',
  'common.delete': 'Delete',
  'common.search': 'Search',
  'common.autosaving': 'Autosaving...',
  'common.loading': 'Initializing system...',
  'common.logoutConfirm': 'Do you want to log out?',

  'footer.scadaServer': 'SCADA Server',
  'footer.connected': 'Connected',
  'footer.disconnected': 'Disconnected',
  'footer.pollingStopped': 'polling stopped (values not refreshed)',
  'footer.database': 'Database',
  'footer.commServer': 'Comm Server',
  'footer.alarmServer': 'Alarm Server',
  'footer.running': 'Running',
  'footer.user': 'User',

  'editConfirm.title': 'Switch to Edit Mode',
  'editConfirm.message': 'Do you want to switch to edit mode?',
  'editConfirm.confirm': 'Switch',
  'editConfirm.cancel': 'Cancel',


  'startup.title': 'System Start',
  'startup.desc': 'Preparing the system.',
  'startup.step1': 'Synchronizing with System Core Engine...',
  'startup.step2': 'Initializing Frontend Cache & Memory...',
  'startup.step3': 'Compiling UI Assets & Rendering...',
  'startup.step4': 'Linking Backend Real-time Data...',
  'startup.step5': 'Monitoring UI Rendering Ready',

  'settings.saved': 'Settings saved successfully.',
  'settings.saveFailed': 'Failed to save settings',

  'help.checkingUpdate': 'Checking for updates...',
  'help.upToDate': 'You are currently using the latest version.',
  'help.updateError': 'Failed to check for updates: ',

  'splash.init': 'SYSTEM INITIALIZING..',
  'splash.title': 'FACILITY MANAGEMENT',
  'splash.ver': `VER_${kAppVersion} // BUILD_2026`,
  'splash.dataLink': 'DATA_LINK_01 [OK]',
  'splash.modbusTcp': 'MODBUS_TCP/IP [WAIT]',
  'splash.graphicEngine': 'GRAPHIC_ENGINE [LOAD]',

  'lang.label': 'Language',
  'lang.ko': '한국어',
  'lang.en': 'English',
};
