// The tag picker on a page of its own, against the API of the origin, for the browser tests. The
// query sets its inputs (?filter=AI,AO&current=ai_1&multi=1&groups=VA); what it handed back is
// written into #result, and each "refresh-tags" it fired into #events.
import { createRoot } from 'react-dom/client';
import { useLayoutEffect, useState } from 'react';

import '../../../src/kit/theme.css';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { TagPickerDialog } from '../../../src/screens/tagPicker/TagPickerDialog';

const query = new URLSearchParams(location.search);
const list = (name: string) => (query.get(name) ? query.get(name)!.split(',') : undefined);

function Page() {
  const [open, setOpen] = useState(true);
  const [result, setResult] = useState('');
  const [events, setEvents] = useState(0);
  useLayoutEffect(() => {
    const count = () => setEvents((n) => n + 1);
    window.addEventListener('refresh-tags', count);
    return () => window.removeEventListener('refresh-tags', count);
  }, []);
  return (
    <div>
      <button id="open" onClick={() => setOpen(true)}>
        open
      </button>
      <div id="result">{result}</div>
      <div id="events">{events}</div>
      <TagPickerDialog
        isOpen={open}
        onClose={() => setOpen(false)}
        filterTypes={list('filter')}
        currentTagId={query.get('current')}
        defaultGroupIds={list('groups')}
        multiSelect={query.get('multi') === '1'}
        onSelect={(id, tag) => setResult(`select:${id}:${String(tag?.name ?? '')}`)}
        onMultiSelect={(tags) => setResult('multi:' + tags.map((tag) => tag.id).join(','))}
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
