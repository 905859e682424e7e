// The installer page as this window opens it: the back end's command in the desktop window
// (the page cannot open the system browser itself), a new page in a browser.
import { getServiceAddresses, openInstallerDownload } from '../../api/update';
import { isDesktop } from '../../platform/desktop';
import type { InstallerDeps } from './updateActions';

export const installerDeps: InstallerDeps = {
  isDesktop,
  openInstaller: (version) => openInstallerDownload(version),
  storeBase: () => getServiceAddresses().then((a) => a.installerStoreUrl),
  openPage: (url) => {
    window.open(url, '_blank', 'noopener');
  },
};
