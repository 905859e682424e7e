// The configuration room: the `configs` store read and written as one object, and the project
// file the desktop keeps beside it.
import { http as platformHttp, type RequestOptions, type StatusReply } from '../platform/http';
import { invoke as platformInvoke } from '../platform/invoke';

export const kConfigsRoute = '/configs';
export const kWriteProjectFileCommand = 'write-project-file';
export const kConfigFile = 'config.scf';

export interface HttpRoad {
  get<T = StatusReply>(path: string, options?: RequestOptions): Promise<T>;
  post<T = StatusReply>(path: string, body: unknown, options?: RequestOptions): Promise<T>;
}
export type InvokeFn = (command: string, ...args: unknown[]) => Promise<unknown>;

export interface ConfigsReply extends StatusReply {
  data?: Record<string, unknown>;
}

export interface ConfigsApi {
  read(options?: RequestOptions): Promise<ConfigsReply>;
  write(values: Record<string, unknown>): Promise<StatusReply>;
  // The whole store as "config.scf" of the project folder (desktop only).
  writeProjectFile(projectPath: string, text: string): Promise<unknown>;
}

export function configsApi(http: HttpRoad = platformHttp, invoke: InvokeFn = platformInvoke): ConfigsApi {
  return {
    read: (options) => http.get<ConfigsReply>(kConfigsRoute, options),
    write: (values) => http.post<StatusReply>(kConfigsRoute, values),
    writeProjectFile: (projectPath, text) => invoke(kWriteProjectFileCommand, projectPath, kConfigFile, text),
  };
}

// One user setting of the desktop window's database, as raw text (empty when none is kept).
export const getUserSetting = (key: string) => platformInvoke<unknown>('get_user_settings', { key });
export const saveUserSetting = (key: string, value: string) => platformInvoke<unknown>('save_user_settings', { key, value });
