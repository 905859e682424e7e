// The status routes and the window and application commands of the main frame.
import { http, type StatusReply } from '../platform/http';
import { invoke, send } from '../platform/invoke';

export const getCommStatus = () => http.get<Record<string, unknown>>('/comm-status');
export const getWebServerStatus = () => http.get<StatusReply & { isRunning?: boolean; port?: number; listeningPort?: number }>('/web-server/status');
export const getMobileServerStatus = () => http.get<StatusReply & { isRunning?: boolean }>('/mobile-server/status');
// Ends the back end's services; the exit sequence does not wait for it long.
export const postShutdown = (timeoutMs: number) => http.post('/shutdown', {}, { timeoutMs });

export const windowPing = (memoryMb: number) => invoke('window_ping', { memoryMb });
export const getSystemTelemetry = () => invoke<{ cpu_usage?: number; memory_mb?: number }>('get_system_telemetry');
export interface FileIntegrityResult {
  file_name: string;
  is_ok: boolean;
  hash: string;
  size: number;
}
export const checkFileIntegrity = () => invoke<FileIntegrityResult[]>('check-file-integrity');
export const logSystemMessage = (level: string, message: string, stack: string, component: string) =>
  invoke('log_system_message', { level, message, stack, component });

export interface WindowPrefs {
  sidebar: boolean;
  palette: boolean;
}
export const getWindowPrefs = (userId: string) => invoke<Partial<Record<keyof WindowPrefs, unknown>>>('get-window-prefs', userId);
export const setWindowPrefs = (userId: string, prefs: WindowPrefs) => invoke('set-window-prefs', userId, prefs);

export const closeWindow = () => invoke('close_window');
export const forceCloseApp = () => invoke('force_close_app');
export const appCloseConfirmed = () => invoke('app_close_confirmed');
export const toggleDevtools = () => send('toggle_devtools');
export const restoreMainWindow = () => send('restore_main_window');
export const openNewProjectWindow = (projectJson: string) => invoke('open-new-project-window', projectJson);
export const openExternalFolder = (folderPath: string) => invoke('open-external-folder', folderPath);
export const launchRemoteSupport = () => invoke<{ success?: boolean; error?: string }>('launch_remote_support');
export const updateWindowMode = (mode: 'edit' | 'monitoring') => send('update-window-mode', mode);
export const startNativeModbus = () => send('start_native_modbus');
export const stopNativeModbus = () => send('stop_native_modbus');
export const launchViewerWindow = (projectJson: string) => send('launch-viewer-window', projectJson);
export const getAppVersion = () => invoke<string>('get_app_version');
// The shell's URL opener: the system browser, not a window of the application.
export const openUrl = (url: string) => invoke('plugin:opener|open_url', { url });
