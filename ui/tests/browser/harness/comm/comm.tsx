// The communication dialog on a page of its own, against the real back end: the window's state
// loaded as after login, a button that opens the dialog in edit mode and one that tests every
// record of the selected page (the frame's own test command). #state shows the store.
import { createRoot } from 'react-dom/client';
import { useEffect, useState } from 'react';

import '../../../../src/kit/theme.css';
import { I18nProvider } from '../../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../../src/notifications/ToastProvider';
import { CommSettingsDialog } from '../../../../src/screens/comm/CommSettingsDialog';
import { useCommDeps } from '../../../../src/screens/comm/useCommDeps';
import { loadCommSettings, testCommEndpoints } from '../../../../src/settings/comm/commActions';
import { commStateOf, useCommStore } from '../../../../src/settings/comm/useCommStore';
import { fillScreenParts } from '../../../../src/app/screenParts';

fillScreenParts();

function Page() {
  const deps = useCommDeps();
  const [open, setOpen] = useState(false);
  const [loaded, setLoaded] = useState('');
  const state = useCommStore((s) => JSON.stringify(commStateOf(s)));
  useEffect(() => {
    void loadCommSettings(deps).then((ok) => setLoaded(String(ok)));
  }, [deps]);
  return (
    <div>
      <button id="open" onClick={() => setOpen(true)}>
        open
      </button>
      <button id="test-all" onClick={() => void testCommEndpoints(deps)}>
        test all
      </button>
      <div id="loaded">{loaded}</div>
      <pre id="state">{state}</pre>
      <CommSettingsDialog open={open} onClose={() => setOpen(false)} isEditMode deps={deps} />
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
