import { useCallback, useEffect, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useToast } from '../../notifications/ToastProvider';
import type { SaveOutcome } from '../AppContext';
import { fill } from '../../i18n/translate';

export const kSavingShownMs = 1500;

export function saveFailure(error: unknown): SaveOutcome {
  return { saved: false, reason: 'error', message: error instanceof Error ? error.message : String(error) };
}

// The forced save of the menu and the keys: its toast, and the saving indicator, which stays
// 1.5 s after the save ends.
export function useSaveCommands(forceSave: () => Promise<SaveOutcome>) {
  const { t } = useI18n();
  const toast = useToast();
  const [saving, setSaving] = useState(false);
  const hide = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(hide.current), []);
  const save = useCallback(
    async (doneKey: 'frame.saved' | 'frame.savedAll') => {
      clearTimeout(hide.current);
      setSaving(true);
      const outcome = await forceSave().catch(saveFailure);
      if (!outcome.saved && outcome.reason === 'error') toast.error(fill(t('frame.saveFailed'), { message: outcome.message }));
      else toast.success(t(doneKey));
      hide.current = setTimeout(() => setSaving(false), kSavingShownMs);
    },
    [forceSave, t, toast],
  );
  return { saving, save };
}
