import type { ReactNode } from 'react';

import { useI18n } from '../../i18n/I18nProvider';

export interface PageAreaProps {
  screen: string;
  activePage?: string;
  isEditMode: boolean;
  // Edit mode with the sidebar closed: a narrow handle on the left edge reopens it.
  onReopenSidebar?: () => void;
  children?: ReactNode;
}

// The routed screen's panel. The graphic screen shows its page workspace as children, or the
// empty state without one.
export function PageArea({ screen, activePage, isEditMode, onReopenSidebar, children }: PageAreaProps) {
  const { t } = useI18n();
  return (
    <main className="tv-page-area" data-screen={screen} data-active-page={activePage} data-testid="page-area">
      {onReopenSidebar && <div className="tv-reopen-handle" data-testid="sidebar-reopen" onClick={onReopenSidebar} />}
      {screen === 'graphic' && !children && (
        <div className="tv-no-pages" data-testid="no-pages">
          <div>{t('app.noPages')}</div>
          <div className="tv-no-pages-hint">{t(isEditMode ? 'app.addPageToStart' : 'app.enterEditModeToAdd')}</div>
        </div>
      )}
      {children}
    </main>
  );
}
