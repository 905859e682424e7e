// Load, save, connect and test of the communication settings, the silent connect after login,
// the BACnet device delete and registration, the engine mode and the plug-in switches. Every
// outside part comes in through CommDeps.
import type { CommApi, PluginConfig } from '../../api/comm';
import type { ConfigsApi } from '../../api/configs';
import { isSuccess, type StatusReply } from '../../platform/http';
import { allValues, listOfPage, savedValues, stateFromConfigs, text, type CommRecord, type CommState } from './commState';
import { intervalRefused } from './interval';
import {
  errorMessage,
  fill,
  kConnectExceptionMap,
  kConnectFailureMap,
  kTestExceptionMap,
  kTestFailureMap,
  mapMessage,
  type TextOf,
} from './messages';
import { appendRegisteredDevices, bacnetRecordMatches, mergeMstpRouter, mstpRecordMatches } from './records';
import type { CommStateAccess } from './useCommStore';

export type ToastKind = 'success' | 'error' | 'warning' | 'info';

export interface CommDeps {
  configs: ConfigsApi;
  comm: CommApi;
  state: CommStateAccess;
  toast(kind: ToastKind, message: string, detail?: string): void;
  showMessage(message: string): void;
  confirm(message: string): Promise<boolean>;
  t: TextOf;
  sleep(ms: number): Promise<void>;
  isDesktop: boolean;
  // The open project's folder, when there is one.
  projectPath(): string | undefined;
  storage: { read(key: string): string | null; write(key: string, value: string): void };
}

export const kLoadRetries = 3;
export const kLoadRetryMs = 2000;
export const kTestPauseMs = 600;
export const kTestLockMs = 2000;
export const kAutoConnectDelayMs = 1500;
export const kEngineModeKey = 'scada_engine_mode';

export async function loadCommSettings(deps: CommDeps): Promise<boolean> {
  for (let attempt = 0; ; attempt++) {
    try {
      const reply = await deps.configs.read();
      if (isSuccess(reply) && reply.data && typeof reply.data === 'object') {
        deps.state.set(stateFromConfigs(reply.data));
        return true;
      }
    } catch {
      // retried below
    }
    if (attempt >= kLoadRetries) return false;
    await deps.sleep(kLoadRetryMs);
  }
}

function replyMessage(reply: StatusReply | undefined, fallback: string): string {
  return typeof reply?.message === 'string' && reply.message !== '' ? reply.message : fallback;
}

// The whole store as "config.scf" of the open project; the database stays the record when the
// file cannot be written.
async function rewriteConfigFile(deps: CommDeps): Promise<void> {
  const folder = deps.projectPath();
  if (!deps.isDesktop || folder === undefined) return;
  try {
    const all = await deps.configs.read();
    await deps.configs.writeProjectFile(folder, JSON.stringify(all.data ?? {}, null, 2));
  } catch {
    // rewritten with the next save
  }
}

async function post(deps: CommDeps, values: Record<string, unknown>): Promise<void> {
  const reply = await deps.configs.write(values);
  if (!isSuccess(reply)) throw new Error(replyMessage(reply, 'Failed to save configs'));
  await rewriteConfigFile(deps);
}

// `quiet` is the silent connect's save: it reports nothing.
export async function saveCommSettings(deps: CommDeps, commType?: string | null, quiet = false): Promise<boolean> {
  const state = deps.state.get();
  if (intervalRefused(state.ui_commType, state.tcpConfig)) {
    if (!quiet) deps.toast('warning', deps.t('settings.invalidInterval'));
    return false;
  }
  try {
    await post(deps, savedValues(state, commType === undefined ? state.commType : commType));
    if (!quiet) deps.toast('success', deps.t('settings.saved'));
    return true;
  } catch (error) {
    if (!quiet) deps.toast('error', deps.t('settings.saveFailed'), errorMessage(error));
    return false;
  }
}

// Every key, s7Config included, without a toast: the saves that follow a device change.
export async function saveAllCommSettings(deps: CommDeps): Promise<void> {
  await post(deps, allValues(deps.state.get()));
}

function recordFor(state: CommState, page: string, record: CommRecord): CommRecord {
  return page === 'bacnet_mstp' ? mergeMstpRouter(record, state.bacnetIpConfig) : record;
}

export async function connectComm(deps: CommDeps, silent = false): Promise<boolean> {
  const state = deps.state.get();
  const page = state.ui_commType;
  if (intervalRefused(page, state.tcpConfig)) {
    if (!silent) deps.toast('warning', deps.t('settings.invalidInterval'));
    return false;
  }
  const record = recordFor(state, page, listOfPage(state, page)[0] ?? {});
  let ok: boolean;
  let message: string;
  try {
    if (page === 'rtu') {
      const reply = await deps.comm.rtuConnect(state.rtuConfig.map((r) => ({ ...r, type: 'rtu' })));
      ok = reply.success === true;
      message = text(reply.message);
    } else {
      const reply = await deps.comm.connect({ type: page, ...record });
      ok = isSuccess(reply);
      message = text(reply?.message);
    }
  } catch (error) {
    if (!silent) deps.toast('error', deps.t('settings.connectFailed'), mapMessage(kConnectExceptionMap, errorMessage(error), deps.t));
    return false;
  }
  if (!ok) {
    if (!silent) deps.toast('error', deps.t('settings.connectFailed'), mapMessage(kConnectFailureMap, message, deps.t));
    return false;
  }
  if (!silent) deps.toast('success', deps.t('settings.connected'));
  deps.state.set({ commType: page });
  await saveCommSettings(deps, page, silent);
  return true;
}

function labelOf(page: string, record: CommRecord, number: number, t: TextOf): string {
  const what = page === 'tcp' ? text(record.ip) : page === 'rtu' ? text(record.port) : t('comm.test.device');
  return fill(t('comm.test.label'), { n: number, what });
}

export interface TestOutcome {
  tested: number;
  succeeded: number;
}

// Tests the record at `index` of the selected page's list, or every record in order.
export async function testCommEndpoints(deps: CommDeps, index = -1): Promise<TestOutcome> {
  const { t } = deps;
  const state = deps.state.get();
  const page = state.ui_commType;
  const list = listOfPage(state, page);
  const targets = index >= 0 ? (index < list.length ? [index] : []) : list.map((_, i) => i);
  if (targets.length === 0) {
    deps.toast('warning', t('comm.test.none'));
    return { tested: 0, succeeded: 0 };
  }
  const several = targets.length > 1;
  deps.toast('info', several ? fill(t('comm.test.start'), { n: targets.length }) : t('settings.testConnecting'));
  let succeeded = 0;
  for (const [k, i] of targets.entries()) {
    const record = recordFor(state, page, list[i]!);
    const label = several ? labelOf(page, record, i + 1, t) : '';
    deps.toast('info', fill(t('comm.test.trying'), { label }).trim());
    try {
      let ok: boolean;
      let message: string;
      if (page === 'rtu') {
        const reply = await deps.comm.rtuTest({ type: 'rtu', ...record });
        ok = reply.success === true;
        message = text(reply.message);
      } else {
        const reply = await deps.comm.testConnection({ type: page, ...record });
        ok = isSuccess(reply);
        message = text(reply?.message);
      }
      if (ok) {
        succeeded++;
        const done = page === 'restapi' ? fill(t('comm.test.pingOk'), { label }) : `${label} ${t('settings.testSuccess')}`;
        deps.toast('success', done.trim());
      } else {
        deps.toast('error', fill(t('comm.test.failed'), { label, reason: mapMessage(kTestFailureMap, message, t) }).trim());
      }
    } catch (error) {
      deps.toast('error', fill(t('comm.test.error'), { label, reason: mapMessage(kTestExceptionMap, errorMessage(error), t) }).trim());
    }
    if (k < targets.length - 1) await deps.sleep(kTestPauseMs);
  }
  if (several) {
    const n = targets.length;
    if (succeeded === n) deps.toast('success', fill(t('comm.test.allOk'), { n }));
    else deps.toast('warning', fill(t('comm.test.summary'), { n, ok: succeeded, failed: n - succeeded }));
  }
  return { tested: targets.length, succeeded };
}

// After login: connect again, without a word, what the project had enabled.
export async function autoConnect(deps: CommDeps): Promise<void> {
  await deps.sleep(kAutoConnectDelayMs);
  const { commType } = deps.state.get();
  if (!commType) return;
  if (commType === 'rtu') {
    const status = await deps.comm.rtuStatus().catch(() => undefined);
    if (status?.connected === true) return;
  }
  await connectComm(deps, true);
}

let autoConnectStarted = false;
// Once per load of the window.
export function autoConnectOnce(deps: CommDeps): void {
  if (autoConnectStarted) return;
  autoConnectStarted = true;
  void autoConnect(deps);
}

export async function deleteBacnetDevice(deps: CommDeps, id: string, isMstp: boolean): Promise<boolean> {
  if (!(await deps.confirm(fill(deps.t('comm.delete.ask'), { id })))) return false;
  const state = deps.state.get();
  if (isMstp) deps.state.set({ bacnetMstpConfig: state.bacnetMstpConfig.filter((r) => !mstpRecordMatches(r, id)) });
  else deps.state.set({ bacnetIpConfig: state.bacnetIpConfig.filter((r) => !bacnetRecordMatches(r, id)) });
  try {
    await saveAllCommSettings(deps);
    deps.toast('success', deps.t('comm.delete.done'));
    return true;
  } catch (error) {
    deps.toast('error', deps.t('comm.delete.failed'), errorMessage(error));
    return false;
  }
}

// The explorer registered devices: appended once each and saved at once, without a toast.
export async function registerBacnetDevices(deps: CommDeps, newConfigs: unknown): Promise<void> {
  if (!Array.isArray(newConfigs)) return;
  const fresh = newConfigs.filter((r): r is CommRecord => r !== null && typeof r === 'object' && !Array.isArray(r));
  deps.state.set({ bacnetIpConfig: appendRegisteredDevices(deps.state.get().bacnetIpConfig, fresh) });
  await saveAllCommSettings(deps).catch(() => undefined);
}

export type EngineMode = 'native' | 'external';

export function engineMode(deps: Pick<CommDeps, 'storage'>): EngineMode {
  return deps.storage.read(kEngineModeKey) === 'external' ? 'external' : 'native';
}

export async function setEngineMode(deps: CommDeps, mode: EngineMode): Promise<void> {
  deps.storage.write(kEngineModeKey, mode);
  try {
    if (mode === 'native') await deps.comm.startNative();
    else await deps.comm.stopNative();
  } catch {
    // the engine follows on the next mode change
  }
  deps.toast('info', deps.t('comm.engine.changed'), deps.t(mode === 'native' ? 'comm.engine.nativeActive' : 'comm.engine.externalActive'));
}

export async function loadPlugins(deps: CommDeps): Promise<PluginConfig[]> {
  try {
    const reply = await deps.comm.plugins();
    return isSuccess(reply) && Array.isArray(reply.plugins) ? reply.plugins : [];
  } catch {
    return [];
  }
}

// The new catalogue after a switch, or undefined when it did not change.
export async function togglePlugin(deps: CommDeps, entry: PluginConfig): Promise<PluginConfig[] | undefined> {
  try {
    const reply = await deps.comm.togglePlugin(entry.id, !entry.installed);
    if (isSuccess(reply) && Array.isArray(reply.plugins)) return reply.plugins;
    deps.showMessage(fill(deps.t('comm.plugins.toggleFailed'), { message: text(reply?.message) }));
  } catch (error) {
    deps.showMessage(fill(deps.t('comm.plugins.toggleError'), { message: errorMessage(error) }));
  }
  return undefined;
}
