// The tag picker on a page of its own, against the API of the origin, for the browser tests. The
// query sets its inputs (?filter=AI,AO&current=ai_1&multi=1&groups=VA; given=1 hands it the list
// read before it opens, as the editor does); what it handed back is written into #result, and
// each "refresh-tags" it fired into #events.
import { createRoot } from 'react-dom/client';
import { useLayoutEffect, useState } from 'react';

import '../../../src/kit/theme.css';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import type { TagAnswer } from '../../../src/api/tags';
import { TagPickerDialog } from '../../../src/screens/tagPicker/TagPickerDialog';
import { fillScreenParts } from '../../../src/app/screenParts';

fillScreenParts();

const query = new URLSearchParams(location.search);
const list = (name: string) => (query.get(name) ? query.get(name)!.split(',') : undefined);

function Page({ given }: { given?: TagAnswer }) {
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
        availableTags={given}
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

async function start() {
  const given = query.get('given') === '1' ? await (await fetch('/api/tags?all=true')).json() : undefined;
  createRoot(document.getElementById('root')!).render(
    <I18nProvider>
      <ToastProvider>
        <AlertProvider>
          <Page given={given} />
        </AlertProvider>
      </ToastProvider>
    </I18nProvider>,
  );
}
void start();
