import { Component, useEffect, useState, type ErrorInfo, type ReactNode } from 'react';

import { isDesktop } from '../platform/desktop';
import { send } from '../platform/invoke';

const kCountdownSeconds = 15;

// The page reloads itself after a render error; the error goes to the shared system log first.
function ErrorScreen({ message }: { message: string }) {
  const [left, setLeft] = useState(kCountdownSeconds);
  useEffect(() => {
    const tick = setInterval(() => {
      setLeft((s) => {
        if (s <= 1) {
          window.location.reload();
          return s;
        }
        return s - 1;
      });
    }, 1000);
    return () => clearInterval(tick);
  }, []);
  return (
    <div className="tv-error-screen" role="alert">
      <h1>시스템 오류 발생</h1>
      <p>예기치 않은 화면 렌더링 오류가 발생했습니다.</p>
      <pre className="tv-error-message">{message}</pre>
      <p className="tv-error-countdown">
        {left}초 후 자동으로 화면을 새로고침합니다.
      </p>
      <button type="button" className="tv-btn tv-btn-primary" onClick={() => window.location.reload()}>
        즉시 새로고침 (Ctrl+R)
      </button>
    </div>
  );
}

export class ErrorBoundary extends Component<{ children: ReactNode }, { message: string | null }> {
  state = { message: null as string | null };

  static getDerivedStateFromError(error: unknown) {
    const e = error instanceof Error ? error : new Error(String(error));
    return { message: `${e.message}\n${e.stack ?? ''}` };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    if (!isDesktop) return;
    const e = error instanceof Error ? error : new Error(String(error));
    send('log_system_message', { level: 'error', message: e.message, stack: e.stack ?? '', component: info.componentStack ?? '' });
  }

  render() {
    return this.state.message !== null ? <ErrorScreen message={this.state.message} /> : this.props.children;
  }
}
