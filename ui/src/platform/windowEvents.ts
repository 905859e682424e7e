// Events between the page's own parts, on its window; they never leave the window.

export const WindowEvent = {
  TagsUpdated: 'tags-updated',
  RefreshTags: 'refresh-tags',
  ShowToast: 'show-toast',
  DismissToast: 'dismiss-toast',
  ClearToasts: 'clear-toasts',
  OpenAlarmHistory: 'scada-open-alarm-history',
  ShowCompStatus: 'show-comp-status',
  ShowUpdatePrompt: 'show-update-prompt',
  ToggleSidebar: 'toggle-sidebar',
  MobileServerChanged: 'mobile-server-changed',
  // The web server was started or stopped from this window: the status bar asks again.
  WebServerChanged: 'web-server-changed',
  BacnetDevicesRegistered: 'bacnet-devices-registered',
  OpenMinimap: 'scada-open-minimap',
} as const;

export type WindowEventName = (typeof WindowEvent)[keyof typeof WindowEvent];

export interface ToastDetail {
  type?: 'success' | 'error' | 'warning' | 'info';
  message?: string;
  detail?: unknown;
  duration?: number;
  label?: string;
  // A toast sent with a key is taken away by "dismiss-toast" with the same key.
  key?: string;
}

export interface CompStatusDetail {
  title?: string;
  details?: Array<string | { label?: string; value?: unknown; tagName?: string; tagId?: string }>;
}

export function dispatchWindowEvent(name: WindowEventName, detail?: unknown): void {
  window.dispatchEvent(detail === undefined ? new Event(name) : new CustomEvent(name, { detail }));
}

// Shell events the page listens to.
export const ShellEvent = {
  MainCloseRequested: 'main-close-requested',
  AppCloseRequested: 'app-close-requested',
  LangChanged: 'lang-changed',
  UpdateProgress: 'update-progress',
  UpdateDownloaded: 'update-downloaded',
  BackendAlarmsUpdated: 'backend-alarms-updated',
  BackendLogicUpdated: 'backend-logic-updated',
  LogoutBroadcast: 'scada-logout-broadcast',
  Menu: 'scada-menu',
} as const;
