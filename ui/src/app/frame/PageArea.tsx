import type { ReactNode } from 'react';

import { PluginPageHost } from '../../canvas/runtime/PluginPageHost';
import { pluginComponentOf } from '../../canvas/runtime/pluginFrame';
import { useI18n } from '../../i18n/I18nProvider';
import { useProjectStore } from '../../session/project/projectStore';

export interface PageAreaProps {
  screen: string;
  activePage?: string;
  isEditMode: boolean;
  // Edit mode with the sidebar closed: a narrow handle on the left edge reopens it.
  onReopenSidebar?: () => void;
  children?: ReactNode;
}

// The routed screen's panel. The graphic screen shows the page list's empty state until pages
// are managed here.
export function PageArea({ screen, activePage, isEditMode, onReopenSidebar, children }: PageAreaProps) {
  const { t } = useI18n();
  const page = useProjectStore((s) => s.pages.find((p) => p.id === activePage));
  const plugin = screen === 'graphic' ? pluginComponentOf(page) : undefined;
  return (
    <main className="tv-page-area" data-screen={screen} data-active-page={activePage} data-testid="page-area">
      {onReopenSidebar && <div className="tv-reopen-handle" data-testid="sidebar-reopen" onClick={onReopenSidebar} />}
      {plugin && <PluginPageHost key={page?.id} component={plugin} />}
      {screen === 'graphic' && !plugin && (
        <div className="tv-no-pages" data-testid="no-pages">
          <div>{t('app.noPages')}</div>
          <div className="tv-no-pages-hint">{t(isEditMode ? 'app.addPageToStart' : 'app.enterEditModeToAdd')}</div>
        </div>
      )}
      {children}
    </main>
  );
}
