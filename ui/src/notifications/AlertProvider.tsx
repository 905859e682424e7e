// The styled message box, and the confirmation and prompt dialogs: the message service's view.
import { Button } from 'antd';
import { AlertTriangle, CheckCircle2, Info, X, XCircle } from 'lucide-react';
import { createContext, useCallback, useContext, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';

import { useI18n } from '../i18n/I18nProvider';
import { kSettings } from '../settings/settingsKeys';
import { readLocal } from '../platform/storage';
import { alertKind, kAlertLabelKeys, type AlertKind } from './alertStyle';
import { registerDialogView, showMessage, type ConfirmRequest, type PromptRequest } from './messages';
import { Modal } from '../kit/Modal';

export type { ConfirmRequest, PromptRequest };

// Every request starts from these; what it leaves out keeps them.
export type FullConfirmRequest = Required<Omit<ConfirmRequest, 'onConfirm' | 'onCancel' | 'onThirdButton'>> &
  Pick<ConfirmRequest, 'onConfirm' | 'onCancel' | 'onThirdButton'>;

export const kConfirmDefaults: FullConfirmRequest = {
  title: '',
  message: '',
  type: 'warning',
  confirmText: '확인',
  cancelText: '취소',
  showThirdButton: false,
  thirdButtonText: '취소',
};

export function confirmWithDefaults(request: ConfirmRequest): FullConfirmRequest {
  const out: Record<string, unknown> = { ...kConfirmDefaults };
  for (const [k, v] of Object.entries(request)) if (v !== undefined) out[k] = v;
  return out as FullConfirmRequest;
}

export interface Dialogs {
  showConfirm: (request: ConfirmRequest) => void;
  showPrompt: (request: PromptRequest) => void;
}

const DialogContext = createContext<Dialogs | null>(null);
const kFadeMs = 200;

const kAlertIcons: Record<AlertKind, typeof Info> = { error: XCircle, success: CheckCircle2, warning: AlertTriangle, info: Info };
const kConfirmIcons = { warning: AlertTriangle, danger: XCircle, info: Info };

// The defaults' words in the UI language; a caller's own words as they are.
function buttonText(text: string, t: (key: string) => string): string {
  if (text === kConfirmDefaults.confirmText) return t('dialog.ok');
  if (text === kConfirmDefaults.cancelText) return t('dialog.cancel');
  return text;
}

function AlertDialog({ text, onClosed }: { text: string; onClosed: () => void }) {
  const { t } = useI18n();
  const [closing, setClosing] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  useLayoutEffect(() => button.current?.focus(), [text]);
  const close = () => {
    if (closing) return;
    setClosing(true);
    setTimeout(onClosed, kFadeMs);
  };
  const kind = alertKind(text);
  const Icon = kAlertIcons[kind];
  return (
    <Modal width={420} onEscape={close} onEnter={close} onBackdrop={close} closing={closing} testId="alert-dialog">
      <div className={`tv-alert tv-alert-${kind}`} data-kind={kind}>
        <button type="button" className="tv-dialog-close" aria-label={t('dialog.close')} onClick={close}>
          <X size={16} />
        </button>
        <Icon className="tv-alert-icon" size={28} />
        <div className="tv-alert-label">{t(kAlertLabelKeys[kind])}</div>
        <div className="tv-dialog-message">{text}</div>
        <div className="tv-dialog-buttons">
          <button ref={button} type="button" className="tv-btn tv-btn-primary" onClick={close}>
            {t('dialog.ok')}
          </button>
        </div>
      </div>
    </Modal>
  );
}

function ConfirmDialog({ request, onDone }: { request: FullConfirmRequest; onDone: () => void }) {
  const { t } = useI18n();
  const Icon = kConfirmIcons[request.type] ?? AlertTriangle;
  const run = (action?: () => void) => {
    onDone();
    action?.();
  };
  return (
    <Modal width={440} onEscape={() => run(request.onCancel)} testId="confirm-dialog">
      <div className={`tv-confirm tv-confirm-${request.type}`}>
        <Icon className="tv-alert-icon" size={28} />
        <div className="tv-dialog-title">{request.title || t('dialog.ok')}</div>
        <div className="tv-dialog-message">{request.message}</div>
        <div className="tv-dialog-buttons">
          <Button onClick={() => run(request.onCancel)}>{buttonText(request.cancelText, t)}</Button>
          {request.showThirdButton && <Button onClick={() => run(request.onThirdButton)}>{buttonText(request.thirdButtonText, t)}</Button>}
          <Button type="primary" danger={request.type === 'danger'} onClick={() => run(request.onConfirm)}>
            {buttonText(request.confirmText, t)}
          </Button>
        </div>
      </div>
    </Modal>
  );
}

const kKeypad = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '0', '.', 'Clear', 'BS', 'Enter'];

function PromptDialog({ request, onDone }: { request: PromptRequest; onDone: () => void }) {
  const { t } = useI18n();
  const [text, setText] = useState(request.defaultValue ?? '');
  const field = useRef<HTMLInputElement>(null);
  const touch = readLocal(kSettings.isTouchMode.key) === 'true';
  useLayoutEffect(() => field.current?.focus(), []);
  const confirm = (value: string) => {
    onDone();
    request.onConfirm(value);
  };
  const cancel = () => {
    onDone();
    request.onCancel?.();
  };
  const press = (key: string) => {
    if (key === 'Clear') setText('');
    else if (key === 'BS') setText((t) => t.slice(0, -1));
    else if (key === 'Enter') confirm(text);
    else setText((t) => t + key);
  };
  return (
    <Modal width={400} onEscape={cancel} onBackdrop={cancel} testId="prompt-dialog">
      <div className="tv-dialog-title">{request.title}</div>
      {request.label && <label className="tv-prompt-label">{request.label}</label>}
      <input
        ref={field}
        className="tv-prompt-input"
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            confirm(text);
          }
        }}
      />
      {touch && (
        <div className="tv-keypad">
          {kKeypad.map((key) => (
            <button key={key} type="button" className="tv-btn" onClick={() => press(key)}>
              {key}
            </button>
          ))}
        </div>
      )}
      <div className="tv-dialog-buttons">
        <Button onClick={cancel}>{t('dialog.cancel')}</Button>
        {!touch && (
          <Button type="primary" onClick={() => confirm(text)}>
            {t('dialog.ok')}
          </Button>
        )}
      </div>
    </Modal>
  );
}

export function AlertProvider({ children }: { children: ReactNode }) {
  const [alertText, setAlertText] = useState<{ text: string; serial: number } | null>(null);
  const [confirm, setConfirm] = useState<FullConfirmRequest | null>(null);
  const [prompt, setPrompt] = useState<PromptRequest | null>(null);

  const showConfirm = useCallback((request: ConfirmRequest) => setConfirm(confirmWithDefaults(request)), []);
  const showPrompt = useCallback((request: PromptRequest) => setPrompt(request), []);

  // A later message replaces the one on screen, even across a second mount.
  const serial = useRef(0);

  // In place before the first paint, so what was asked before is shown on it.
  useLayoutEffect(() => {
    const unregister = registerDialogView({
      message: (text) => setAlertText({ text, serial: ++serial.current }),
      confirm: showConfirm,
      prompt: showPrompt,
    });
    // Scripts that are not ours (the PDF writer's decoders) still call the browser's alert.
    const original = window.alert;
    window.alert = (message?: unknown) => showMessage(String(message ?? ''));
    return () => {
      window.alert = original;
      unregister();
    };
  }, [showConfirm, showPrompt]);

  const dialogs = useMemo(() => ({ showConfirm, showPrompt }), [showConfirm, showPrompt]);

  return (
    <DialogContext.Provider value={dialogs}>
      {children}
      {confirm && <ConfirmDialog request={confirm} onDone={() => setConfirm(null)} />}
      {prompt && <PromptDialog request={prompt} onDone={() => setPrompt(null)} />}
      {alertText && <AlertDialog key={alertText.serial} text={alertText.text} onClosed={() => setAlertText(null)} />}
    </DialogContext.Provider>
  );
}

export function useDialogs(): Dialogs {
  const value = useContext(DialogContext);
  if (!value) throw new Error('useDialogs must be used within an AlertProvider');
  return value;
}
