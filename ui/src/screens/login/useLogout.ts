// The logout of the menus: asked first, then the session ends in this window and every other.
import { useCallback } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useDialogs } from '../../notifications/AlertProvider';
import { endSession, type WindowPlace } from '../../session/useSessionLifecycle';

export function useLogout(place: WindowPlace): () => void {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  return useCallback(() => {
    showConfirm({
      title: t('login.logoutTitle'),
      message: t('login.logoutText'),
      type: 'info',
      cancelText: t('login.logoutCancel'),
      confirmText: t('login.logoutConfirm'),
      onConfirm: () => void endSession(place),
    });
  }, [t, showConfirm, place]);
}
