// What a failed test or connect says: the back end's and the shell's messages mapped to the
// dictionary by the words they contain, anything else shown as it came.
export type TextOf = (key: string) => string;

export type MessageMap = ReadonlyArray<readonly [readonly string[], string]>;

// The causes the operating system names when a connection cannot be made, in the words of the
// interface's language; the back end passes them on as they are.
const kSocketCauses: MessageMap = [
  [['Connection refused'], 'comm.cause.refused'],
  [['No route to host', 'Network is unreachable'], 'comm.cause.unreachable'],
  [['Name or service not known', 'Temporary failure in name resolution', 'No address associated'], 'comm.cause.noHost'],
  [['Connection reset'], 'comm.cause.reset'],
  [['연결 타임아웃'], 'comm.cause.timeout'],
];

export const kTestFailureMap: MessageMap = [
  ...kSocketCauses,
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
  ...kSocketCauses,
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

// The back end's test answer begins with its own "연결 실패: ", which the toast says already.
const kBackendFailedPrefix = /^\s*연결 실패:\s*/;

export function mapMessage(map: MessageMap, message: string, t: TextOf): string {
  for (const [needles, key] of map) if (needles.some((n) => message.includes(n))) return t(key);
  return message.replace(kBackendFailedPrefix, '');
}

export function errorMessage(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string')
    return (error as { message: string }).message;
  return String(error);
}

export { fill } from '../../i18n/translate';
