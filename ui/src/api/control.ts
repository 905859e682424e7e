// The control room of the back end: the HTTP control routes and the shell's Modbus write and
// read commands. The write road reaches the plant only through these.
import { http as platformHttp, type RequestOptions, type StatusReply } from '../platform/http';
import { invoke as platformInvoke } from '../platform/invoke';

export const kControlRoute = '/control';
export const kControlFeedbackRoute = '/control-feedback';
export const kWriteNativeModbusCommand = 'write_native_modbus';
export const kRtuWriteCommand = 'modbus-rtu-write';
export const kRtuReadCommand = 'modbus-rtu-read';
// The back end does not read it; it travels for the logs of whatever stands in between.
export const kUserHeader = 'X-User-Id';

export type InvokeFn = (command: string, ...args: unknown[]) => Promise<unknown>;
export interface HttpPost {
  post<T = StatusReply>(path: string, body: unknown, options?: RequestOptions): Promise<T>;
}

export interface ControlPayload {
  type: string;
  id: string;
  value: unknown;
}

export interface RtuWriteRequest {
  port: string;
  fc: number;
  address: number;
  value: unknown;
  slaveId: number;
  // The tag's data type, by which the back end lays the value out in registers (Int16 without
  // one), and the tag named in a refusal.
  dataType?: string;
  tag?: string;
}

export interface WrittenTag {
  dataType?: string;
  tag?: string;
}

export interface RtuReadRequest {
  port: string;
  fc: number;
  startAddress: number;
  count: number;
  slaveId: number;
}

export interface ModbusCommandReply {
  success?: boolean;
  message?: string;
  data?: unknown;
}

export interface ControlApi {
  // The value the device now holds when it took the write; a refusal rejects with its reason.
  writeNativeModbus(port: string, slaveId: number, fc: number, address: number, value: number, tag?: WrittenTag): Promise<unknown>;
  rtuWrite(request: RtuWriteRequest): Promise<ModbusCommandReply>;
  rtuRead(request: RtuReadRequest): Promise<ModbusCommandReply>;
  control(payload: ControlPayload, userId: string): Promise<StatusReply>;
  controlFeedback(payload: ControlPayload, userId: string): Promise<StatusReply>;
}

export function controlApi(invoke: InvokeFn = platformInvoke, http: HttpPost = platformHttp): ControlApi {
  const asUser = (userId: string): RequestOptions => ({ headers: { [kUserHeader]: userId } });
  return {
    writeNativeModbus: (port, slaveId, fc, address, value, tag) =>
      invoke(kWriteNativeModbusCommand, port, slaveId, fc, address, value, tag?.dataType, tag?.tag),
    rtuWrite: async (request) => ((await invoke(kRtuWriteCommand, request)) ?? {}) as ModbusCommandReply,
    rtuRead: async (request) => ((await invoke(kRtuReadCommand, request)) ?? {}) as ModbusCommandReply,
    control: (payload, userId) => http.post<StatusReply>(kControlRoute, payload, asUser(userId)),
    controlFeedback: (payload, userId) => http.post<StatusReply>(kControlFeedbackRoute, payload, asUser(userId)),
  };
}
