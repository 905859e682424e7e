// Shell commands: the spelling rule, the positional-argument table, and the call itself.
import { loadShell, type Unlisten } from './shell';

// Ordered argument names of the commands called with positional arguments. Looked up by the
// name as the caller spells it; an empty row means "no arguments".
export const kArgumentNames: Readonly<Record<string, readonly string[]>> = {
  'read-project-file': ['projectPath', 'filename'],
  'write-project-file': ['projectPath', 'filename', 'dataString'],
  'open-file': ['options'],
  'open-files-multiple': ['options'],
  'save-file': ['options'],
  'save-binary-file': ['options', 'bytes'],
  'select-folder': ['title', 'defaultPath'],
  'open-external-folder': ['folderPath'],
  'create-project-folder': ['projectName'],
  'delete-project-folder': ['projectPath'],
  'rename-project-folder': ['oldName', 'newName', 'oldPath'],
  'backup-project': ['projectPath', 'projectName', 'includeDb'],
  'import-project': ['filePath', 'overwrite'],
  'save-project-as-folder': ['srcPath', 'projContent', 'currentName'],
  'save-project-as': ['srcPath', 'targetFilePath', 'projContent'],
  'save-svg-symbol': ['filename', 'svgString'],
  'launch-viewer-window': ['projectJson'],
  'open-new-project-window': ['projectJson'],
  'open-popout-window': ['pageId'],
  'update-window-mode': ['mode'],
  'set-lang': ['lang'],
  'window-ping': ['memoryMb'],
  'get-window-prefs': ['userId'],
  'set-window-prefs': ['userId', 'prefs'],
  'modbus-rtu-connect': ['config'],
  'modbus-rtu-test-connection': ['config'],
  'modbus-rtu-read': ['request'],
  'modbus-rtu-write': ['request'],
  'modbus-rtu-discover-tags': ['params'],
  'resolve-system-log': ['index'],
  write_native_modbus: ['port', 'slaveId', 'fc', 'address', 'value', 'dataType', 'tag'],
  ai_add_document: ['title', 'content', 'source', 'embedding'],
  ai_search_documents: ['embedding', 'limit'],
  ai_delete_document: ['id'],
  'read-viewer-project': [],
  'open-security-window': [],
  'open-alarm-window': [],
  'open-bems-window': [],
  'open-3d-window': [],
  'close-window': [],
  'toggle-devtools': [],
  'check-for-update': [],
  'download-update': [],
  'install-update': [],
  'launch-remote-support': [],
  'get-projects-list': [],
  'get-templates': [],
  'get-svg-symbols': [],
  'get-app-version': [],
  'get-app-data-path': [],
  'get-system-logs': [],
  'clear-system-logs': [],
  'modbus-rtu-disconnect': [],
  'modbus-rtu-status': [],
  'force-tags-update': [],
};

export function commandName(command: string): string {
  return command.replaceAll('-', '_');
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== 'object') return false;
  const proto = Object.getPrototypeOf(value) as unknown;
  return proto === Object.prototype || proto === null;
}

// Positional arguments become one named object: by the table row when there is one, otherwise a
// single plain object travels as it is and anything else as {}.
export function buildArguments(command: string, args: readonly unknown[]): Record<string, unknown> {
  const names = kArgumentNames[command];
  if (names !== undefined && names.length > 0) {
    const named: Record<string, unknown> = {};
    names.forEach((name, i) => {
      if (i < args.length) named[name] = args[i];
    });
    return named;
  }
  if (args.length === 1 && isPlainObject(args[0])) return args[0];
  return {};
}

export async function invoke<T = unknown>(command: string, ...args: unknown[]): Promise<T> {
  const shell = await loadShell();
  return (await shell.core.invoke(commandName(command), buildArguments(command, args))) as T;
}

// The same call without waiting; a failure is of no interest to the sender.
export function send(command: string, ...args: unknown[]): void {
  invoke(command, ...args).catch(() => undefined);
}

// A handler declared with two parameters gets a placeholder sender first.
export function deliver(handler: (...args: unknown[]) => void, payload: unknown): void {
  if (handler.length >= 2) handler({ senderId: 0 }, payload);
  else handler(payload);
}

// The returned function also works before the subscription completes: the subscription is then
// dropped as soon as it arrives.
export function on(event: string, handler: (...args: unknown[]) => void): Unlisten {
  let unlisten: Unlisten | undefined;
  let cancelled = false;
  loadShell()
    .then((shell) => shell.event.listen(event, (payload) => deliver(handler, payload)))
    .then((stop) => {
      if (cancelled) stop();
      else unlisten = stop;
    })
    .catch(() => undefined);
  return () => {
    cancelled = true;
    if (unlisten) {
      unlisten();
      unlisten = undefined;
    }
  };
}

export async function emit(event: string, payload?: unknown): Promise<void> {
  const shell = await loadShell();
  await shell.event.emit(event, payload);
}

export function startWindowDrag(): void {
  loadShell()
    .then((shell) => shell.window.startDragging())
    .catch(() => undefined);
}

export const startNativeModbus = () => invoke('start_native_modbus');
export const stopNativeModbus = () => invoke('stop_native_modbus');
export const writeNativeModbus = (port: string, slaveId: number, fc: number, address: number, value: number) =>
  invoke('write_native_modbus', port, slaveId, fc, address, value);
