// The answers to the shell's two close requests of a logged-in window. A save that failed
// keeps the window, so the work it holds is not lost with it.
import type { SaveOutcome } from '../AppContext';

export type CloseKind = 'main' | 'app';
export type CloseChoice = 'save' | 'discard' | 'cancel';
export type CloseStep = 'ask' | 'close_window' | 'force_close_app' | 'exit_dialog' | 'stay';

// What a close request does before any question.
export function closeRequestStep(kind: CloseKind, isEditMode: boolean, hasUnsavedChanges: boolean): CloseStep {
  if (isEditMode && hasUnsavedChanges) return 'ask';
  return kind === 'main' ? 'close_window' : 'exit_dialog';
}

export function afterChoice(kind: CloseKind, choice: CloseChoice, saved?: SaveOutcome): CloseStep {
  if (choice === 'cancel') return 'stay';
  if (choice === 'save' && saved && !saved.saved && saved.reason === 'error') return 'stay';
  return kind === 'main' ? 'close_window' : 'force_close_app';
}
