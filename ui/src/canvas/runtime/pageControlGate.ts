// The write gate as this window fills it: the rights of its login, its user and, in a browser the
// web server serves, its control switch read at the moment of the write (an administrator may
// change it).
import { webServerStatus } from '../../api/servers';
import { storedLang, translate } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { isSuccess } from '../../platform/http';
import { readLocal, readSession } from '../../platform/storage';
import { SessionKey } from '../../session/sessionKeys';
import { sessionStore } from '../../session/sessionStore';
import { controlRefusal, readRights, webSwitchForPage } from './controlGate';

export function pageControlRefusal(): Promise<string | null> {
  return controlRefusal({
    isDesktop,
    rights: () => readRights(readSession(SessionKey.userRights)),
    user: () => sessionStore.getState().currentUser,
    webControlAllowed: async () => {
      try {
        const status = await webServerStatus();
        return isSuccess(status) ? webSwitchForPage(status, location.port || (location.protocol === 'https:' ? '443' : '80')) : undefined;
      } catch {
        return undefined;
      }
    },
    text: (key) => translate(storedLang(readLocal), key),
  });
}
