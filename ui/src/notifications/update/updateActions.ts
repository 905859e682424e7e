// What the update entries do: check, download, the restart into the new version, the downgrade
// and the installer page. Shell calls, storage, dialogs and clock come in, so tests drive them.
import { fill } from '../../i18n/translate';
import {
  downgradeChoices,
  handOverRecord,
  installerAddress,
  kSkipVersionKey,
  kUpdateAutologinKey,
  manifestVersion,
  type UpdateInfo,
} from './updateRules';

type Reply = { success?: boolean; error?: string } | undefined;
const message = (error: unknown) => (error instanceof Error ? error.message : String(error));

export interface Notify {
  t: (key: string) => string;
  toastInfo: (text: string) => void;
  toastSuccess: (text: string) => void;
  toastError: (text: string) => void;
}

export interface CheckDeps extends Notify {
  check: () => Promise<UpdateInfo>;
  removeLocal: (key: string) => void;
  // Edit mode with unsaved changes: the save starts and is not waited for.
  saveFirst?: () => void;
  keep: (info: UpdateInfo) => void;
  showPrompt: (info: UpdateInfo, manual: boolean) => void;
}

export async function checkForUpdates(d: CheckDeps): Promise<void> {
  d.saveFirst?.();
  d.toastInfo(d.t('update.checking'));
  let info: UpdateInfo;
  try {
    info = await d.check();
  } catch (error) {
    d.toastError(d.t('update.checkFailed') + message(error));
    return;
  }
  if (info.hasUpdate) {
    d.removeLocal(kSkipVersionKey);
    d.keep(info);
    d.showPrompt(info, true);
  } else if (info.error) {
    d.toastError(d.t('update.checkFailed') + info.error);
  } else {
    d.toastSuccess(d.t('update.upToDate') + ` (v${info.currentVersion})`);
  }
}

export interface InstallerDeps {
  isDesktop: boolean;
  // Desktop: the back end opens its store's installer of the version in the system browser.
  openInstaller: (version: string) => Promise<{ success?: boolean; error?: string }>;
  storeBase: () => Promise<string | undefined>;
  openPage: (url: string) => void;
}

// Opens the installer page of a version; the reason when it could not.
export async function openInstallerPage(d: InstallerDeps, version: string | undefined): Promise<string | null> {
  const wanted = version || 'latest';
  if (d.isDesktop) {
    const reply = await d.openInstaller(wanted);
    return reply?.success ? null : (reply?.error ?? '');
  }
  const url = installerAddress(await d.storeBase().catch(() => undefined), wanted);
  if (!url) return 'no-store';
  d.openPage(url);
  return null;
}

export interface DownloadDeps extends Notify, InstallerDeps {
  download: () => Promise<Reply>;
  confirm: (text: string) => boolean;
  latest: string | undefined;
  // An updater that hands the download to the browser says so; its message is shown.
  openedBrowser?: (message: string) => void;
}

// A download that fails offers the installer in the browser (the site's internet may have
// dropped the download); without an installer store there is nothing to offer, and it says so.
export async function downloadUpdateOrOffer(d: DownloadDeps): Promise<boolean> {
  let failure: string;
  try {
    const reply = (await d.download()) as (Reply & { openedBrowser?: boolean; message?: string }) | undefined;
    if (reply?.openedBrowser) {
      d.openedBrowser?.(reply.message || d.t('update.openedBrowser'));
      return false;
    }
    if (reply?.success) return true;
    failure = d.t('update.downloadFailed') + (reply?.error || d.t('update.unknownError'));
  } catch (error) {
    failure = d.t('update.error') + message(error);
  }
  const base = d.isDesktop ? 'desktop' : await d.storeBase().catch(() => undefined);
  if (!base) {
    d.toastError(`${failure}\n${d.t('update.noInstallerStore')}`);
    return false;
  }
  if (!d.confirm(failure + d.t('update.offerBrowser'))) return false;
  const why = await openInstallerPage(d, d.latest).catch((error: unknown) => message(error));
  if (why !== null) d.toastError(why === 'no-store' ? d.t('update.noInstallerStore') : fill(d.t('update.openFailed'), { message: why }));
  return false;
}

export interface RestartDeps {
  session: (key: string) => string | null;
  writeLocal: (key: string, value: string) => void;
  now: () => number;
  // window.tavrixForceSave and the project writer's queue: no file is cut mid-write.
  forceSave?: () => Promise<unknown>;
  writesIdle?: () => Promise<unknown>;
  shutdown: () => Promise<unknown>;
  install: () => Promise<unknown>;
}

export async function restartIntoUpdate(d: RestartDeps): Promise<void> {
  try {
    await d.forceSave?.();
  } catch {
    // a failed save still lets the update in; the files keep their last good state
  }
  try {
    await d.writesIdle?.();
  } catch {
    // as above
  }
  const record = handOverRecord(d.session, d.now());
  if (record) d.writeLocal(kUpdateAutologinKey, JSON.stringify(record));
  try {
    await d.shutdown();
  } catch {
    // the install restarts the application anyway
  }
  await d.install();
}

export interface DowngradeDeps extends Notify, InstallerDeps {
  version: string | undefined;
  ask: (text: string) => Promise<boolean>;
}

export async function downgrade(d: DowngradeDeps): Promise<void> {
  if (!d.isDesktop) {
    d.toastInfo(d.t('update.notSupported'));
    return;
  }
  const { version, previous, before } = downgradeChoices(d.version);
  if (!previous) {
    d.toastInfo(fill(d.t('update.noPrevious'), { version }));
    return;
  }
  let chosen: string | null = null;
  if (before) {
    if (await d.ask(fill(d.t('update.downgradeAsk'), { version, previous, before }))) chosen = previous;
    else if (await d.ask(fill(d.t('update.downgradeAskBefore'), { before }))) chosen = before;
  } else if (await d.ask(fill(d.t('update.downgradeAskOnly'), { version, previous }))) {
    chosen = previous;
  }
  if (!chosen) return;
  try {
    const why = await openInstallerPage(d, chosen);
    if (why === null) d.toastInfo(fill(d.t('update.downgradeStarted'), { version: chosen }));
    else d.toastError(why === 'no-store' ? d.t('update.noInstallerStore') : d.t('update.downgradeFailed') + why);
  } catch (error) {
    d.toastError(d.t('update.downgradeFailed') + message(error));
  }
}

export interface LoginCheckDeps {
  t: (key: string) => string;
  isDesktop: boolean;
  showMessage: (text: string) => void;
  check: () => Promise<UpdateInfo>;
  showPrompt: (info: UpdateInfo) => void;
  // The browser reads the manifest itself: its address (a setting) and its text.
  manifestAddress: () => Promise<string | undefined>;
  manifestText: (address: string) => Promise<string>;
  ownVersion: string;
  isNewer: (candidate: string, current: string) => boolean;
}

// The login screen's check: the shell's in the desktop window, the manifest's version line in a
// browser; answers are alerts, an update in the desktop opens the prompt.
export async function loginCheckForUpdates(d: LoginCheckDeps): Promise<void> {
  if (d.isDesktop) {
    try {
      const info = await d.check();
      if (info.hasUpdate) d.showPrompt(info);
      else if (info.error) d.showMessage(d.t('update.loginCheckFailed'));
      else d.showMessage(fill(d.t('update.loginUpToDate'), { version: info.currentVersion }));
    } catch {
      d.showMessage(d.t('update.loginCheckFailed'));
    }
    return;
  }
  const address = await d.manifestAddress().catch(() => undefined);
  if (!address) {
    d.showMessage(d.t('update.noManifest'));
    return;
  }
  try {
    const version = manifestVersion(await d.manifestText(address));
    if (!version) throw new Error('no version line');
    if (d.isNewer(version, d.ownVersion)) d.showMessage(fill(d.t('update.browserNewVersion'), { version, own: d.ownVersion }));
    else d.showMessage(fill(d.t('update.loginUpToDate'), { version: d.ownVersion }));
  } catch {
    d.showMessage(d.t('update.browserCheckFailed'));
  }
}

// Dotted versions compared part by part; an unreadable one is never newer.
export function isNewerVersion(candidate: string, current: string): boolean {
  const a = candidate.split('.').map(Number);
  const b = current.split('.').map(Number);
  if (a.some((n) => !Number.isInteger(n) || n < 0)) return false;
  for (let i = 0; i < Math.max(a.length, b.length); i += 1) {
    const x = a[i] ?? 0;
    const y = Number.isInteger(b[i]) ? b[i]! : 0;
    if (x !== y) return x > y;
  }
  return false;
}
