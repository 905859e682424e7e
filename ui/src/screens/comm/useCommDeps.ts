// The communication rules with this window's confirmation dialog for their questions and its
// message box for their messages.
import { useMemo } from 'react';

import { useDialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import type { CommDeps } from '../../settings/comm/commActions';
import { windowCommDeps } from '../../settings/comm/windowDeps';

export function useCommDeps(): CommDeps {
  const { showConfirm } = useDialogs();
  return useMemo(
    () =>
      windowCommDeps(
        (message) =>
          new Promise<boolean>((resolve) => showConfirm({ message, type: 'danger', onConfirm: () => resolve(true), onCancel: () => resolve(false) })),
        showMessage,
      ),
    [showConfirm],
  );
}
