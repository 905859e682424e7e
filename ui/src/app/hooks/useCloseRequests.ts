import { useEffect, useRef } from 'react';

import { closeWindow, forceCloseApp } from '../../api/system';
import { useI18n } from '../../i18n/I18nProvider';
import { useDialogs } from '../../notifications/AlertProvider';
import { useToast } from '../../notifications/ToastProvider';
import { isDesktop } from '../../platform/desktop';
import { on } from '../../platform/invoke';
import { ShellEvent } from '../../platform/windowEvents';
import type { SaveOutcome } from '../AppContext';
import { fill } from '../../i18n/translate';
import { afterChoice, closeRequestStep, type CloseChoice, type CloseKind, type CloseStep } from '../frame/closeRequests';
import { saveFailure } from './useSaveCommands';

export interface CloseRequestState {
  isEditMode: boolean;
  hasUnsavedChanges: boolean;
  forceSave: () => Promise<SaveOutcome>;
  openExitDialog: () => void;
}

// The shell's close requests while a user is logged in (the frame's lifetime).
export function useCloseRequests(state: CloseRequestState) {
  const { t } = useI18n();
  const toast = useToast();
  const { showConfirm } = useDialogs();
  const latest = useRef({ state, t, toast, showConfirm });
  latest.current = { state, t, toast, showConfirm };

  useEffect(() => {
    if (!isDesktop) return;
    const perform = (step: CloseStep) => {
      if (step === 'close_window') closeWindow().catch(() => undefined);
      else if (step === 'force_close_app') forceCloseApp().catch(() => undefined);
      else if (step === 'exit_dialog') latest.current.state.openExitDialog();
    };
    const request = (kind: CloseKind) => {
      const { state: s, t: tr, toast: toasts, showConfirm: confirm } = latest.current;
      const first = closeRequestStep(kind, s.isEditMode, s.hasUnsavedChanges);
      if (first !== 'ask') {
        perform(first);
        return;
      }
      const choose = async (choice: CloseChoice) => {
        if (choice !== 'save') {
          perform(afterChoice(kind, choice));
          return;
        }
        const outcome = await latest.current.state.forceSave().catch(saveFailure);
        if (!outcome.saved && outcome.reason === 'error') toasts.error(fill(tr('frame.saveFailed'), { message: outcome.message }));
        else toasts.success(tr('frame.closeSaved'));
        perform(afterChoice(kind, 'save', outcome));
      };
      confirm({
        title: tr('frame.unsavedTitle'),
        message: tr(kind === 'main' ? 'frame.closeMainMessage' : 'frame.closeAppMessage'),
        confirmText: tr(kind === 'main' ? 'frame.saveAndClose' : 'frame.saveAndExit'),
        showThirdButton: true,
        thirdButtonText: tr('frame.dontSave'),
        cancelText: tr('common.cancel'),
        onConfirm: () => void choose('save'),
        onThirdButton: () => void choose('discard'),
        onCancel: () => void choose('cancel'),
      });
    };
    const stopMain = on(ShellEvent.MainCloseRequested, () => request('main'));
    const stopApp = on(ShellEvent.AppCloseRequested, () => request('app'));
    return () => {
      stopMain();
      stopApp();
    };
  }, []);
}
