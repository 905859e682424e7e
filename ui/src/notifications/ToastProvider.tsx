import { AlertTriangle, Bell, CheckCircle2, X, XCircle } from 'lucide-react';
import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';

import { useI18n } from '../i18n/I18nProvider';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../platform/windowEvents';
import { registerToastView, type ToastType, type Toasts } from './messages';

export type { ToastType, Toasts };

export interface Toast {
  id: number;
  type: ToastType;
  message: string;
  detail: string | null;
  duration: number;
  label: string | null;
  key: string | null;
  shownAt: number;
  leaving: boolean;
}

export const kToastDurations: Record<ToastType, number> = { success: 4000, error: 6000, warning: 5000, info: 4000 };
export const kToastLabelKeys: Record<ToastType, string> = {
  success: 'toast.label.success',
  error: 'toast.label.error',
  warning: 'toast.label.warning',
  info: 'toast.label.info',
};
const kTickMs = 30;
const kLeaveMs = 300;
const kAlarmKeyPrefix = 'alarm:';

export function opensAlarmHistory(type: ToastType, label: string | null, key: string | null = null): boolean {
  return (
    type === 'error' ||
    type === 'warning' ||
    (key !== null && key.startsWith(kAlarmKeyPrefix)) ||
    (label !== null && (label.includes('경보') || label.includes('알람')))
  );
}

function toastType(value: unknown): ToastType {
  return value === 'success' || value === 'error' || value === 'warning' ? value : 'info';
}

const ToastContext = createContext<Toasts | null>(null);

const kIcons = { success: CheckCircle2, error: XCircle, warning: AlertTriangle, info: Bell };

export function ToastProvider({ children }: { children: ReactNode }) {
  const { t } = useI18n();
  const [toasts, setToasts] = useState<Toast[]>([]);
  const [now, setNow] = useState(() => Date.now());
  const timers = useRef(new Map<number, ReturnType<typeof setTimeout>>());

  const remove = useCallback((id: number) => {
    setToasts((list) => list.map((t) => (t.id === id ? { ...t, leaving: true } : t)));
    timers.current.set(
      id,
      setTimeout(() => {
        timers.current.delete(id);
        setToasts((list) => list.filter((t) => t.id !== id));
      }, kLeaveMs),
    );
  }, []);

  const show = useCallback(
    (type: ToastType, message: string, detail: unknown, duration: number, label: string | null, key: string | null = null) => {
      const id = Date.now() + Math.random();
      const toast: Toast = {
        id,
        type,
        message,
        detail: typeof detail === 'string' ? detail : null,
        duration,
        label,
        key,
        shownAt: Date.now(),
        leaving: false,
      };
      setToasts((list) => [...list, toast]);
      if (duration > 0) timers.current.set(id, setTimeout(() => remove(id), duration));
    },
    [remove],
  );

  // Listening before the first paint: a toast sent while the page starts is not lost.
  useLayoutEffect(() => {
    const onShow = (event: Event) => {
      const detail = ((event as CustomEvent<ToastDetail>).detail ?? {}) as ToastDetail;
      if (!detail.message) return;
      const type = toastType(detail.type);
      const duration = typeof detail.duration === 'number' ? detail.duration : kToastDurations[type];
      show(type, String(detail.message), detail.detail, duration, typeof detail.label === 'string' ? detail.label : null, typeof detail.key === 'string' ? detail.key : null);
    };
    const onDismiss = (event: Event) => {
      const key = ((event as CustomEvent<ToastDetail>).detail ?? {}).key;
      if (typeof key !== 'string') return;
      setToasts((list) => list.map((toast) => (toast.key === key ? { ...toast, leaving: true } : toast)));
      setTimeout(() => setToasts((list) => list.filter((toast) => !(toast.key === key && toast.leaving))), kLeaveMs);
    };
    const onClear = () => {
      for (const timer of timers.current.values()) clearTimeout(timer);
      timers.current.clear();
      setToasts([]);
    };
    window.addEventListener(WindowEvent.ShowToast, onShow);
    window.addEventListener(WindowEvent.ClearToasts, onClear);
    window.addEventListener(WindowEvent.DismissToast, onDismiss);
    return () => {
      window.removeEventListener(WindowEvent.ShowToast, onShow);
      window.removeEventListener(WindowEvent.ClearToasts, onClear);
      window.removeEventListener(WindowEvent.DismissToast, onDismiss);
    };
  }, [show]);

  // The message service's toasts, from the same first paint on.
  useLayoutEffect(() => registerToastView({ toast: (type, message, detail) => show(type, message, detail, kToastDurations[type], null) }), [show]);

  const timed = toasts.some((t) => t.duration > 0 && !t.leaving);
  useEffect(() => {
    if (!timed) return;
    const tick = setInterval(() => setNow(Date.now()), kTickMs);
    return () => clearInterval(tick);
  }, [timed]);

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending.values()) clearTimeout(timer);
    };
  }, []);

  const api = useMemo<Toasts>(
    () => ({
      success: (m, d) => show('success', m, d, kToastDurations.success, null),
      error: (m, d) => show('error', m, d, kToastDurations.error, null),
      warning: (m, d) => show('warning', m, d, kToastDurations.warning, null),
      info: (m, d) => show('info', m, d, kToastDurations.info, null),
    }),
    [show],
  );

  return (
    <ToastContext.Provider value={api}>
      {children}
      <div className="tv-toasts" aria-live="polite">
        {toasts.map((toast) => {
          const Icon = kIcons[toast.type];
          const left = toast.duration > 0 ? Math.max(0, 1 - (now - toast.shownAt) / toast.duration) : 1;
          return (
            <div
              key={toast.id}
              className={`tv-toast tv-toast-${toast.type}${toast.leaving ? ' leaving' : ''}`}
              data-testid="toast"
              onClick={() => {
                if (opensAlarmHistory(toast.type, toast.label, toast.key)) dispatchWindowEvent(WindowEvent.OpenAlarmHistory);
              }}
            >
              <Icon className="tv-toast-icon" size={20} />
              <div className="tv-toast-body">
                <div className="tv-toast-label">{toast.label ?? t(kToastLabelKeys[toast.type])}</div>
                <div className="tv-toast-message">{toast.message}</div>
                {toast.detail !== null && <div className="tv-toast-detail">{toast.detail}</div>}
              </div>
              <button
                type="button"
                className="tv-toast-close"
                aria-label={t('toast.close')}
                onClick={(event) => {
                  event.stopPropagation();
                  remove(toast.id);
                }}
              >
                <X size={16} />
              </button>
              {toast.duration > 0 && <div className="tv-toast-bar" style={{ width: `${left * 100}%` }} />}
            </div>
          );
        })}
      </div>
    </ToastContext.Provider>
  );
}

export function useToast(): Toasts {
  const value = useContext(ToastContext);
  if (!value) throw new Error('useToast must be used within a ToastProvider');
  return value;
}
