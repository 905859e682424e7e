import { useCallback, useEffect, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useToast } from '../../notifications/ToastProvider';
import type { SaveOutcome } from '../AppContext';
import { fill } from '../../i18n/translate';

export const kSavingShownMs = 1500;

export function saveFailure(error: unknown): SaveOutcome {
  return { saved: false, reason: 'error', message: error instanceof Error ? error.message : String(error) };
}

// Which save a command asks for, and the text of its success: the menu's forced save, Ctrl+Shift+S
// (the whole project) and Ctrl+S (the page list alone).
export type SaveCommand = 'project' | 'all' | 'pages';
const kSavedKey: Record<SaveCommand, string> = { project: 'frame.saved', all: 'frame.savedAll', pages: 'frame.pagesSaved' };

// The toast of a save's outcome: only a save that wrote says it saved.
export function saveToast(outcome: SaveOutcome, command: SaveCommand): { kind: 'success' | 'warning' | 'error'; key: string; message?: string } {
  if (outcome.saved) return { kind: 'success', key: kSavedKey[command] };
  if (outcome.reason === 'browser') return { kind: 'warning', key: 'road.cannotSave' };
  if (outcome.reason === 'no-folder') return { kind: 'warning', key: 'projects.nothingSaved' };
  return { kind: 'error', key: 'frame.saveFailed', message: outcome.message };
}

// The saves of the menu and the keys: their toast, and the saving indicator, which stays 1.5 s
// after the save ends.
export function useSaveCommands(forceSave: () => Promise<SaveOutcome>, savePages: () => Promise<SaveOutcome>) {
  const { t } = useI18n();
  const toast = useToast();
  const [saving, setSaving] = useState(false);
  const hide = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(hide.current), []);
  const save = useCallback(
    async (command: SaveCommand) => {
      clearTimeout(hide.current);
      setSaving(true);
      const outcome = await (command === 'pages' ? savePages() : forceSave()).catch(saveFailure);
      const shown = saveToast(outcome, command);
      toast[shown.kind](shown.message === undefined ? t(shown.key) : fill(t(shown.key), { message: shown.message }));
      hide.current = setTimeout(() => setSaving(false), kSavingShownMs);
    },
    [forceSave, savePages, t, toast],
  );
  return { saving, save };
}
