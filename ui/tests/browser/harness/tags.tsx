// The tag manager on a page of its own, against the API of the origin, for the browser tests.
// The query picks the mode and the protocol: ?mode=edit&comm=tcp.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';

import '../../../src/kit/theme.css';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { TagManagerDialog } from '../../../src/screens/tags/TagManagerDialog';

const query = new URLSearchParams(location.search);

function Page() {
  const [open, setOpen] = useState(true);
  const [events, setEvents] = useState<string[]>([]);
  const note = (text: string) => setEvents((e) => [...e, text]);
  return (
    <div>
      <button id="open" onClick={() => setOpen(true)}>
        open
      </button>
      <div id="events">{events.join('\n')}</div>
      <TagManagerDialog
        isOpen={open}
        isEditMode={query.get('mode') !== 'monitoring'}
        onClose={() => setOpen(false)}
        enabledCommType={query.get('comm') ?? 'tcp'}
        isConnected
        onTagsAdded={() => note('added')}
        onTagsDeleted={(keys) => note('deleted:' + keys.join(','))}
        rtuConfig={[]}
      />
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
