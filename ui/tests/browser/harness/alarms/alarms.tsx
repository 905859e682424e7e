// The alarm screens on a page of their own. "?view=editor": the main window's alarm host in
// edit mode on the project folder of the query, its tags read from the real back end, with a
// button that opens the rule editor; "?view=popout": the pop-out alarm window. The shell is the
// test's stand-in bridge.
import { createRoot } from 'react-dom/client';
import { useEffect, useState } from 'react';

import '../../../../src/kit/theme.css';
import { tagsApi, type TagAnswer } from '../../../../src/api/tags';
import { I18nProvider } from '../../../../src/i18n/I18nProvider';
import { AlertProvider } from '../../../../src/notifications/AlertProvider';
import { ToastProvider } from '../../../../src/notifications/ToastProvider';
import { AlarmManagerHost } from '../../../../src/screens/alarms/AlarmManagerHost';
import { AlarmPopoutWindow } from '../../../../src/screens/alarms/AlarmPopoutWindow';
import { AlarmTicker } from '../../../../src/screens/alarms/AlarmTicker';
import { useProjectStore } from '../../../../src/session/project/projectStore';
import { fillScreenParts } from '../../../../src/app/screenParts';

fillScreenParts();

const query = new URLSearchParams(window.location.search);

function MainWindow() {
  const [tags, setTags] = useState<TagAnswer>({});
  const [rulesOpen, setRulesOpen] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const rules = useProjectStore((s) => JSON.stringify(s.alarmRules));
  useEffect(() => {
    void tagsApi()
      .list()
      .then(setTags, () => undefined);
  }, []);
  return (
    <div style={{ display: 'flex', flexDirection: 'column', height: '100vh' }}>
      <button id="open-rules" onClick={() => setRulesOpen(true)}>
        rules
      </button>
      <button id="open-history" onClick={() => setHistoryOpen(true)}>
        history
      </button>
      <div id="tag-count">{Object.values(tags).reduce((n, g) => n + Object.keys(g).length, 0)}</div>
      <pre id="rules">{rules}</pre>
      <div style={{ flex: 1 }} />
      <AlarmTicker />
      <AlarmManagerHost
        isMainWindow
        isEditMode
        tags={tags}
        projectFolder={query.get('folder') ?? undefined}
        comm={null}
        rulesOpen={rulesOpen}
        onRulesClose={() => setRulesOpen(false)}
        historyOpen={historyOpen}
        onHistoryOpen={() => setHistoryOpen(true)}
        onHistoryClose={() => setHistoryOpen(false)}
        activePageId="main"
        onOpenPage={() => undefined}
      />
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <ToastProvider>
      <AlertProvider>{query.get('view') === 'popout' ? <AlarmPopoutWindow /> : <MainWindow />}</AlertProvider>
    </ToastProvider>
  </I18nProvider>,
);
