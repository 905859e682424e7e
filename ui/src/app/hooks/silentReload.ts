import { writeSession } from '../../platform/storage';
import { StorageKey } from '../../platform/storageKeys';

// Reloads the page on its route without the splash: the start-up reads both keys back.
export function silentReload(): void {
  writeSession(StorageKey.silentReload, 'true');
  writeSession(StorageKey.reloadPath, window.location.hash.replace(/^#/, '') || '/');
  window.location.reload();
}
