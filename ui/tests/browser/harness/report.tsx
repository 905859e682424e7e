// The report panel on a page of its own, over the origin's tag list and history: the history
// models are given as JSON in the query's "models" parameter, and the panel's saved selections
// are shown in #settings.
import { createRoot } from 'react-dom/client';
import { useEffect, useState } from 'react';

import '../../../src/kit/theme.css';
import type { TagAnswer } from '../../../src/api/tags';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { http } from '../../../src/platform/http';
import { ReportPanel } from '../../../src/screens/report/ReportPanel';
import { reportSettingsOf, useReportSettings } from '../../../src/settings/reportSettings';

const models = JSON.parse(new URLSearchParams(location.search).get('models') ?? '[]') as unknown[];

function Page() {
  const [tags, setTags] = useState<TagAnswer | null>(null);
  const settings = useReportSettings();
  useEffect(() => {
    void http.get<TagAnswer>('/tags?all=true').then(setTags);
  }, []);
  return (
    <div style={{ height: '100%', display: 'flex', flexDirection: 'column' }}>
      <div id="settings" style={{ display: 'none' }}>
        {JSON.stringify(reportSettingsOf(settings))}
      </div>
      {tags && <ReportPanel historyModels={models} tags={tags} settings={settings} onSettings={settings.update} />}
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
