// The shared dialogs on a page of their own, for the browser tests: each button opens one
// request, and what the dialog called back is written into #result.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';

import '../../../src/kit/theme.css';
import { ErrorBoundary } from '../../../src/app/ErrorBoundary';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider, useDialogs } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';

function Broken(): never {
  throw new Error('drawing failed');
}

function Buttons() {
  const [broken, setBroken] = useState(false);
  const { showConfirm, showPrompt } = useDialogs();
  const [result, setResult] = useState('');
  return (
    <div>
      <button
        id="unsaved"
        onClick={() =>
          showConfirm({
            title: '저장되지 않은 변경사항',
            message: '변경사항을 저장하시겠습니까?',
            confirmText: '저장 후 실행',
            showThirdButton: true,
            thirdButtonText: '저장 안 함',
            onConfirm: () => setResult('confirm'),
            onCancel: () => setResult('cancel'),
            onThirdButton: () => setResult('third'),
          })
        }
      >
        unsaved
      </button>
      <button id="plain" onClick={() => showConfirm({ message: '삭제하시겠습니까?', onConfirm: () => setResult('confirm') })}>
        plain
      </button>
      <button id="prompt" onClick={() => showPrompt({ title: '이름', label: '페이지 이름', defaultValue: 'P1', onConfirm: (t) => setResult('prompt:' + t) })}>
        prompt
      </button>
      <button id="crash" onClick={() => setBroken(true)}>
        crash
      </button>
      {broken && <Broken />}
      <div id="result">{result}</div>
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <ErrorBoundary>
  <I18nProvider>
    <ToastProvider>
      <AlertProvider>
        <Buttons />
      </AlertProvider>
    </ToastProvider>
  </I18nProvider>
  </ErrorBoundary>,
);
