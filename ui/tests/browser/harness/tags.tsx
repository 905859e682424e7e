// The tag manager on a page of its own, against the API of the origin, for the browser tests.
// The query picks the mode and the protocol: ?mode=edit&comm=tcp. Live-view commands take the
// page's control write road (its approval dialog included).
import { createRoot } from 'react-dom/client';
import { useState } from 'react';

import '../../../src/kit/theme.css';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { TagManagerDialog } from '../../../src/screens/tags/TagManagerDialog';
import { ControlApprovalDialog } from '../../../src/canvas/runtime/ControlApprovalDialog';
import { pageControlDeps } from '../../../src/canvas/runtime/controlDeps';
import { ControlWriter } from '../../../src/canvas/runtime/controlWrite';
import { fillScreenParts } from '../../../src/app/screenParts';

fillScreenParts();

const query = new URLSearchParams(location.search);
const commType = query.get('comm') ?? 'tcp';
const writer = new ControlWriter({
  ...pageControlDeps(),
  recordControlLog: () => undefined,
  comm: () => ({ enabledCommType: commType, commType }),
  currentUser: () => 'admin',
});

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
        enabledCommType={commType}
        isConnected
        onTagsAdded={() => note('added')}
        onTagsDeleted={(keys) => note('deleted:' + keys.join(','))}
        rtuConfig={[]}
        onControl={(_action, key, value, { resolvedType }) => void writer.controlWrite(resolvedType, key, value).then((outcome) => note(`control:${key}=${value}:${outcome}`))}
      />
      <ControlApprovalDialog />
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
