// The communication room: connect and test of the field endpoints, the serial Modbus commands of
// the desktop shell, the native engine switch, the local addresses and the plug-in catalogue.
import { http as platformHttp, type RequestOptions, type StatusReply } from '../platform/http';
import { invoke as platformInvoke } from '../platform/invoke';
import type { HttpRoad, InvokeFn } from './configs';

export const kConnectRoute = '/connect';
export const kTestConnectionRoute = '/test-connection';
export const kPluginsRoute = '/plugins';
export const kPluginToggleRoute = '/plugins/toggle';
export const kRtuConnectCommand = 'modbus-rtu-connect';
export const kRtuTestCommand = 'modbus-rtu-test-connection';
export const kRtuStatusCommand = 'modbus-rtu-status';
export const kStartNativeCommand = 'start_native_modbus';
export const kStopNativeCommand = 'stop_native_modbus';
export const kLocalIpsCommand = 'get_available_local_ips';

export interface ModbusCommandResult {
  success?: boolean;
  message?: string;
  connected?: boolean;
  [field: string]: unknown;
}

export interface PluginConfig {
  id: string;
  name: string;
  installed: boolean;
  desc?: string;
  coming_soon?: boolean;
}

export interface PluginsReply extends StatusReply {
  plugins?: PluginConfig[];
}

export interface CommApi {
  connect(body: Record<string, unknown>): Promise<StatusReply>;
  testConnection(body: Record<string, unknown>): Promise<StatusReply>;
  rtuConnect(config: Array<Record<string, unknown>>): Promise<ModbusCommandResult>;
  rtuTest(config: Record<string, unknown>): Promise<ModbusCommandResult>;
  rtuStatus(): Promise<ModbusCommandResult>;
  startNative(): Promise<unknown>;
  stopNative(): Promise<unknown>;
  localIps(): Promise<string[]>;
  plugins(): Promise<PluginsReply>;
  togglePlugin(id: string, installed: boolean): Promise<PluginsReply>;
}

type Poster = HttpRoad & { post<T = StatusReply>(path: string, body: unknown, options?: RequestOptions): Promise<T> };

export function commApi(http: Poster = platformHttp, invoke: InvokeFn = platformInvoke): CommApi {
  const reply = async (command: string, ...args: unknown[]) => ((await invoke(command, ...args)) ?? {}) as ModbusCommandResult;
  return {
    connect: (body) => http.post<StatusReply>(kConnectRoute, body),
    testConnection: (body) => http.post<StatusReply>(kTestConnectionRoute, body),
    rtuConnect: (config) => reply(kRtuConnectCommand, config),
    rtuTest: (config) => reply(kRtuTestCommand, config),
    rtuStatus: () => reply(kRtuStatusCommand),
    startNative: () => invoke(kStartNativeCommand),
    stopNative: () => invoke(kStopNativeCommand),
    localIps: async () => {
      const list = await invoke(kLocalIpsCommand);
      return Array.isArray(list) ? list.filter((ip): ip is string => typeof ip === 'string') : [];
    },
    plugins: () => http.get<PluginsReply>(kPluginsRoute),
    togglePlugin: (id, installed) => http.post<PluginsReply>(kPluginToggleRoute, { id, installed }),
  };
}
