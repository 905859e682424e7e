// Configuration values that travel with the project (the `configs` table and "config.scf").
import { isDesktop } from '../platform/desktop';
import { http, isSuccess, type StatusReply } from '../platform/http';
import { invoke } from '../platform/invoke';
import { kProjectSyncedSettings, type SettingName } from './settingsKeys';
import { settingsStore, type SettingsStore } from './settingsStore';
import { readSession } from '../platform/storage';

export const kConfigFile = 'config.scf';
export const kSaveConfigsFailedText = 'Failed to save configs';

function currentProjectPath(): string | undefined {
  try {
    const project = JSON.parse(readSession('scada_project') ?? 'null') as { path?: unknown } | null;
    return project && typeof project.path === 'string' && project.path !== '' ? project.path : undefined;
  } catch {
    return undefined;
  }
}

// Runs the writes one at a time, in the order they were asked for. Each write carries the values
// of its moment; two in flight could be stored in the other order and leave the older ones.
export function inOrder<A extends unknown[]>(write: (...args: A) => Promise<void>): (...args: A) => Promise<void> {
  let tail: Promise<unknown> = Promise.resolve();
  return (...args: A) => {
    const run = tail.then(() => write(...args));
    tail = run.catch(() => undefined);
    return run;
  };
}

export const saveConfigs = inOrder(writeConfigs);

async function writeConfigs(partial: Record<string, unknown>): Promise<void> {
  const reply = await http.post<StatusReply>('/configs', partial);
  if (!isSuccess(reply)) throw new Error(typeof reply?.message === 'string' ? reply.message : kSaveConfigsFailedText);
  const folder = currentProjectPath();
  if (!isDesktop || folder === undefined) return;
  try {
    const all = await http.get<StatusReply>('/configs');
    await invoke('write-project-file', folder, kConfigFile, JSON.stringify(all.data ?? {}, null, 2));
  } catch {
    // The database holds the values; the file is rewritten with the next change.
  }
}

// At login the project's values win over the machine's: copied into local storage as texts, and
// shown at once by every reader of the window.
export function copyProjectSettings(data: Record<string, unknown>, store: Pick<SettingsStore, 'storeTexts'> = settingsStore.getState()): void {
  const texts: Partial<Record<SettingName, string>> = {};
  const copy = (name: SettingName, value: unknown, asJson = false) => {
    if (value === undefined || value === null) return;
    texts[name] = asJson && typeof value !== 'string' ? JSON.stringify(value) : String(value);
  };
  copy('isOperationMode', data.isOperationMode);
  for (const name of kProjectSyncedSettings) copy(name, data[name], name === 'autoRotateTargetPages');
  store.storeTexts(texts);
}
