// The 3-D pop-out's view on a page of its own, polling the API of the origin, for the browser
// tests (a browser window is always the main one, so the view is mounted directly).
import { createRoot } from 'react-dom/client';

import '@fontsource/noto-sans-kr/400.css';
import '../../../src/kit/theme.css';
import { ThreeDView } from '../../../src/app/PopoutViews';
import { I18nProvider } from '../../../src/i18n/I18nProvider';

createRoot(document.getElementById('root')!).render(
  <I18nProvider>
    <ThreeDView />
  </I18nProvider>,
);
