// The page creation dialog and its wizard on a page of their own, for the browser tests. The
// existing pages come from window.__harnessPages; every create call is kept in window.__created
// and every import in window.__imported, and their counts are shown in #created and #imported.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';

import '../../../src/kit/theme.css';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { PageCreation } from '../../../src/screens/pageCreate/PageCreation';
import type { CreatePageOptions, ExistingPage, PageDescription } from '../../../src/screens/pageCreate/rules/types';

interface Recorder {
  __harnessPages?: ExistingPage[];
  __created: Array<{ input: string | PageDescription[]; options?: CreatePageOptions }>;
  __imported: Array<{ text: string; name: string }>;
}
const recorder = window as unknown as Recorder;
recorder.__created = [];
recorder.__imported = [];

function Page() {
  const [open, setOpen] = useState(true);
  const [created, setCreated] = useState(0);
  const [imported, setImported] = useState(0);
  return (
    <div>
      <button id="open" onClick={() => setOpen(true)}>
        open
      </button>
      <div id="created">{created}</div>
      <div id="imported">{imported}</div>
      <div id="state">{open ? 'open' : 'closed'}</div>
      {open && (
        <PageCreation
          pages={recorder.__harnessPages ?? []}
          onCreate={(input, options) => {
            recorder.__created.push(structuredClone({ input, options }));
            setCreated((n) => n + 1);
          }}
          onImport={(text, name) => {
            recorder.__imported.push({ text, name });
            setImported((n) => n + 1);
          }}
          onClose={() => setOpen(false)}
        />
      )}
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
