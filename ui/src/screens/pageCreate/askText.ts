// The shared prompt as a promise: the typed text, or null when it was cancelled.
import type { PromptRequest } from '../../notifications/AlertProvider';

export function askText(showPrompt: (request: PromptRequest) => void, title: string, defaultValue: string): Promise<string | null> {
  return new Promise((resolve) => {
    showPrompt({ title, defaultValue, onConfirm: (text) => resolve(text), onCancel: () => resolve(null) });
  });
}
