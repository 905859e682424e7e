// The self-update commands and events of the desktop shell, and the outside services' addresses
// the installation names (install.json, served by GET /api/service-addresses).
import { http, type StatusReply } from '../platform/http';
import { invoke, on } from '../platform/invoke';
import type { Unlisten } from '../platform/shell';
import { ShellEvent } from '../platform/windowEvents';

export interface UpdateCheckResult {
  hasUpdate: boolean;
  currentVersion: string;
  latestVersion?: string;
  error?: string;
}

export interface CommandOutcome {
  success: boolean;
  error?: string;
  // Set by an updater that hands the download to the browser instead.
  openedBrowser?: boolean;
  message?: string;
}

export interface ServiceAddresses {
  cloudCatalogueUrl?: string;
  installerStoreUrl?: string;
  updateManifestUrl?: string;
  aboutHomeUrl?: string;
  siteRegistryUrl?: string;
  relayUrl?: string;
  aiProxyUrl?: string;
}

export const checkForUpdate = () => invoke<UpdateCheckResult>('check_for_update');
export const downloadUpdate = () => invoke<CommandOutcome>('download_update');
// Restarts the application; it never answers.
export const installUpdate = () => invoke('install_update');
// The back end builds the installer address from its own store setting; the page names the version.
export const openInstallerDownload = (version: string) =>
  invoke<{ success?: boolean; error?: string; url?: string }>('open_installer_download', { version });

export const onUpdateProgress = (handler: (percent: number) => void): Unlisten =>
  on(ShellEvent.UpdateProgress, (payload: unknown) => handler(Number(payload)));
export const onUpdateDownloaded = (handler: () => void): Unlisten => on(ShellEvent.UpdateDownloaded, () => handler());

let addresses: Promise<ServiceAddresses> | undefined;
// Read once per page life; a failed read is tried again next time.
export function getServiceAddresses(): Promise<ServiceAddresses> {
  addresses ??= http.get<StatusReply & ServiceAddresses>('/service-addresses', { timeoutMs: 5000 }).then((reply) => {
    const out: ServiceAddresses = {};
    for (const key of ['cloudCatalogueUrl', 'installerStoreUrl', 'updateManifestUrl', 'aboutHomeUrl', 'siteRegistryUrl', 'relayUrl', 'aiProxyUrl'] as const) {
      const value = reply?.[key];
      if (typeof value === 'string' && value.length > 0) out[key] = value;
    }
    return out;
  });
  addresses.catch(() => {
    addresses = undefined;
  });
  return addresses;
}

// The update manifest as text, past any cache on the way.
export async function fetchManifestText(address: string, now: number, timeoutMs = 5000): Promise<string> {
  const url = new URL(address);
  url.searchParams.set('t', String(now));
  const reply = await fetch(url, { cache: 'no-store', signal: AbortSignal.timeout(timeoutMs) });
  if (!reply.ok) throw new Error(`HTTP error! status: ${reply.status}`);
  return reply.text();
}
