// The update entries of a menu bar: check, downgrade, update now and dismiss, with the toasts and
// questions they need.
import { useCallback } from 'react';

import { checkForUpdate, downloadUpdate } from '../../api/update';
import { useI18n } from '../../i18n/I18nProvider';
import { useDialogs } from '../../notifications/AlertProvider';
import { useToast } from '../../notifications/ToastProvider';
import { removeLocal } from '../../platform/storage';
import { kAppVersion } from '../../platform/version';
import { dispatchWindowEvent, WindowEvent } from '../../platform/windowEvents';
import { installerDeps } from '../../notifications/update/installerDeps';
import { checkForUpdates, downgrade, downloadUpdateOrOffer } from '../../notifications/update/updateActions';
import { useUpdateStore } from '../../notifications/update/updateStore';

export interface UpdateMenuOptions {
  isEditMode: boolean;
  hasUnsavedChanges: boolean;
  forceSave: () => Promise<unknown>;
}

export function useUpdateMenu(o: UpdateMenuOptions) {
  const { t } = useI18n();
  const toast = useToast();
  const { showConfirm } = useDialogs();
  const kept = useUpdateStore((s) => s.kept);
  const keep = useUpdateStore((s) => s.keep);
  const dismiss = useUpdateStore((s) => s.dismiss);
  const notify = { t, toastInfo: toast.info, toastSuccess: toast.success, toastError: toast.error };

  const check = () =>
    void checkForUpdates({
      ...notify,
      check: checkForUpdate,
      removeLocal,
      saveFirst: o.isEditMode && o.hasUnsavedChanges ? () => void o.forceSave().catch(() => undefined) : undefined,
      keep,
      showPrompt: (info, manual) => dispatchWindowEvent(WindowEvent.ShowUpdatePrompt, { ...info, _manual: manual }),
    });

  const ask = useCallback(
    (message: string) =>
      new Promise<boolean>((resolve) =>
        showConfirm({
          title: t('update.downgradeTitle'),
          message,
          type: 'warning',
          confirmText: t('update.yes'),
          cancelText: t('update.no'),
          onConfirm: () => resolve(true),
          onCancel: () => resolve(false),
        }),
      ),
    [showConfirm, t],
  );

  return {
    kept,
    versions: kept ? { current: kept.currentVersion, latest: kept.latestVersion ?? '' } : undefined,
    check,
    downgrade: () => void downgrade({ ...notify, ...installerDeps, version: kAppVersion, ask }),
    doUpdate: () =>
      void downloadUpdateOrOffer({
        ...notify,
        ...installerDeps,
        download: downloadUpdate,
        confirm: (text) => window.confirm(text),
        latest: kept?.latestVersion,
      }),
    dismiss,
  };
}
