// The page's one road for messages: the styled message box, the confirmation and prompt dialogs
// and the toasts. The providers register their views when they mount; what is asked before
// that (a module's start, a child's first layout effect) waits and is shown as they arrive.

export interface ConfirmRequest {
  title?: string;
  message?: string;
  type?: 'warning' | 'danger' | 'info';
  confirmText?: string;
  cancelText?: string;
  showThirdButton?: boolean;
  thirdButtonText?: string;
  onConfirm?: () => void;
  onCancel?: () => void;
  onThirdButton?: () => void;
}

export interface PromptRequest {
  title?: string;
  label?: string;
  defaultValue?: string;
  onConfirm: (text: string) => void;
  // Escape, a click outside or "취소".
  onCancel?: () => void;
}

export type ToastType = 'success' | 'error' | 'warning' | 'info';

export interface Toasts {
  success: (message: string, detail?: unknown) => void;
  error: (message: string, detail?: unknown) => void;
  warning: (message: string, detail?: unknown) => void;
  info: (message: string, detail?: unknown) => void;
}

export interface DialogView {
  message: (text: string) => void;
  confirm: (request: ConfirmRequest) => void;
  prompt: (request: PromptRequest) => void;
}

export interface ToastView {
  toast: (type: ToastType, message: string, detail?: unknown) => void;
}

type Call<V> = (view: V) => void;

// One view at a time; calls made while none is registered wait in order.
function viewSlot<V>() {
  let view: V | null = null;
  const waiting: Call<V>[] = [];
  return {
    run(call: Call<V>): void {
      if (view) call(view);
      else waiting.push(call);
    },
    register(next: V): () => void {
      view = next;
      for (const call of waiting.splice(0)) call(next);
      return () => {
        if (view === next) view = null;
      };
    },
  };
}

const dialogs = viewSlot<DialogView>();
const toasts = viewSlot<ToastView>();

export const registerDialogView = (view: DialogView): (() => void) => dialogs.register(view);
export const registerToastView = (view: ToastView): (() => void) => toasts.register(view);

// The styled message box; a later one replaces the one on screen.
export function showMessage(text: string): void {
  dialogs.run((view) => view.message(text));
}

export function showConfirm(request: ConfirmRequest): void {
  dialogs.run((view) => view.confirm(request));
}

export function showPrompt(request: PromptRequest): void {
  dialogs.run((view) => view.prompt(request));
}

function toastOf(type: ToastType) {
  return (message: string, detail?: unknown) => toasts.run((view) => view.toast(type, message, detail));
}

export const toast: Toasts = {
  success: toastOf('success'),
  error: toastOf('error'),
  warning: toastOf('warning'),
  info: toastOf('info'),
};
