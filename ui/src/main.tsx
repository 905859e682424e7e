import '@fontsource/noto-sans-kr/400.css';
import '@fontsource/noto-sans-kr/700.css';
import './kit/theme.css';

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { HashRouter } from 'react-router-dom';

import { ErrorBoundary } from './app/ErrorBoundary';
import { WindowRoleSwitch } from './app/WindowRoleSwitch';
import { fillScreenParts } from './app/screenParts';
import { I18nProvider } from './i18n/I18nProvider';
import { AlertProvider } from './notifications/AlertProvider';
import { ToastProvider } from './notifications/ToastProvider';
import { installSymbolRoles } from './canvas/symbol';
import { registerAllSymbols } from './symbols/families';
import { symbolRegistry } from './symbols/registry';

registerAllSymbols();
installSymbolRoles(symbolRegistry);
fillScreenParts();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <ErrorBoundary>
      <I18nProvider>
        <ToastProvider>
          <AlertProvider>
            <HashRouter>
              <WindowRoleSwitch />
            </HashRouter>
          </AlertProvider>
        </ToastProvider>
      </I18nProvider>
    </ErrorBoundary>
  </StrictMode>,
);
