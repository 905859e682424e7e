// What a failed test or connect says: the back end's and the shell's messages mapped to the
// dictionary by the words they contain, anything else shown as it came.
export type TextOf = (key: string) => string;

export type MessageMap = ReadonlyArray<readonly [readonly string[], string]>;

export const kTestFailureMap: MessageMap = [
  [['Timeout or Refused'], 'comm.testFail.timeout'],
  [['Modbus Connection Failed'], 'comm.testFail.modbus'],
  [['지원되지 않습니다'], 'comm.testFail.unsupported'],
  [['IP and Port required', 'IP is required'], 'comm.testFail.missing'],
  [['PermissionError', 'Access is denied'], 'comm.testFail.denied'],
  [['FileNotFoundError', 'does not exist'], 'comm.testFail.notFound'],
];

export const kTestExceptionMap: MessageMap = [
  [['Timeout or Refused'], 'comm.testError.timeout'],
  [['Network Error'], 'comm.testError.network'],
];

export const kConnectFailureMap: MessageMap = [
  [['Timeout or Refused'], 'comm.connectFail.timeout'],
  [['Modbus Connection Failed'], 'comm.connectFail.modbus'],
  [['Unsupported protocol'], 'comm.connectFail.unsupported'],
  [['PermissionError', 'Access is denied'], 'comm.connectFail.denied'],
  [['FileNotFoundError', 'does not exist'], 'comm.connectFail.notFound'],
];

export const kConnectExceptionMap: MessageMap = [
  [['Timeout or Refused'], 'comm.connectError.timeout'],
  [['Network Error'], 'comm.connectError.network'],
];

export function mapMessage(map: MessageMap, message: string, t: TextOf): string {
  for (const [needles, key] of map) if (needles.some((n) => message.includes(n))) return t(key);
  return message;
}

export function errorMessage(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string')
    return (error as { message: string }).message;
  return String(error);
}

export { fill } from '../../i18n/translate';
