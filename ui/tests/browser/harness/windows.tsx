// The monitoring sidebar and the energy dashboard on a page of their own, over the API of the
// origin: the ways to the 3-D and energy windows of the desktop shell.
import { createRoot } from 'react-dom/client';

import '../../../src/kit/theme.css';
import { MonitorSidebar } from '../../../src/app/frame/MonitorSidebar';
import { I18nProvider } from '../../../src/i18n/I18nProvider';
import { ToastProvider } from '../../../src/notifications/ToastProvider';
import { BemsScreen } from '../../../src/screens/bems/BemsScreen';

const noop = () => undefined;

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <ToastProvider>
      <div style={{ display: 'flex', height: '100vh' }}>
        <MonitorSidebar
          expanded
          width={240}
          path="/monitor/bems"
          bemsOn
          psychrometricOn={false}
          onExpanded={noop}
          onWidth={noop}
          onNavigate={noop}
          onOpenTool={noop}
        />
        <div style={{ flex: 1, overflow: 'auto' }}>
          <BemsScreen />
        </div>
      </div>
    </ToastProvider>
  </I18nProvider>,
);
