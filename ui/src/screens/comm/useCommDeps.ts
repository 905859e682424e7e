// The communication rules with this window's confirmation dialog for their questions.
import { useMemo } from 'react';

import { useDialogs } from '../../notifications/AlertProvider';
import type { CommDeps } from '../../settings/comm/commActions';
import { windowCommDeps } from '../../settings/comm/windowDeps';

export function useCommDeps(): CommDeps {
  const { showConfirm } = useDialogs();
  return useMemo(
    () =>
      windowCommDeps(
        (message) =>
          new Promise<boolean>((resolve) => showConfirm({ message, type: 'danger', onConfirm: () => resolve(true), onCancel: () => resolve(false) })),
      ),
    [showConfirm],
  );
}
