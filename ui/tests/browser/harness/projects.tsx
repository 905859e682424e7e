// The project manager on a page of its own, for the browser tests: what the dialog handed back
// is written into #result.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';

import '../../../src/kit/theme.css';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { ProjectManagerDialog } from '../../../src/screens/projects/ProjectManagerDialog';

function Page() {
  const [open, setOpen] = useState(true);
  const [result, setResult] = useState('');
  return (
    <div>
      <button id="open" onClick={() => setOpen(true)}>
        open
      </button>
      <ProjectManagerDialog
        open={open}
        onClose={() => {
          setOpen(false);
          setResult('closed');
        }}
        onOpen={(item) => {
          setOpen(false);
          setResult('open:' + item.id);
        }}
      />
      <div id="result">{result}</div>
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <ToastProvider>
      <AlertProvider>
        <Page />
      </AlertProvider>
    </ToastProvider>
  </I18nProvider>,
);
