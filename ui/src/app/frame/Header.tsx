import { ChevronLeft, ChevronRight, Maximize, Minimize, PanelLeft } from 'lucide-react';
import type { ReactNode } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { isDesktop } from '../../platform/desktop';
import { startWindowDrag } from '../../platform/invoke';
import type { HeaderTab } from '../routes';
import { showFeature } from './featureDialogs';

export type EditTab = 'graphic' | 'trend' | 'schedule';

export const kEditTabs: ReadonlyArray<{ tab: EditTab; key: string; path: string }> = [
  { tab: 'graphic', key: 'app.tab.graphic', path: '/edit/graphic' },
  { tab: 'trend', key: 'frame.tab.trendReport', path: '/edit/trend' },
  { tab: 'schedule', key: 'app.tab.schedule', path: '/edit/schedule' },
];

export interface HeaderProps {
  isEditMode: boolean;
  sidebarShown: boolean;
  onToggleSidebar: () => void;
  brand: string;
  version: string;
  projectName: string;
  // Edit mode: the name opens the project information dialog.
  onProjectInfo?: () => void;
  tab: HeaderTab;
  onEditTab: (tab: EditTab, path: string) => void;
  onTitle: () => void;
  onBack: () => void;
  onForward: () => void;
  isFullscreen: boolean;
  onFullscreen: () => void;
  // The graphic tab walks the page history instead of the router's.
  pageNav?: { back: () => void; forward: () => void; canBack: boolean; canForward: boolean };
  // Monitoring shows the page tabs in the header.
  pageTabs?: ReactNode;
  // The mobile server badge: its settings in edit mode, its monitor in monitoring.
  mobileServerRunning?: boolean;
}

export function Header(p: HeaderProps) {
  const { t } = useI18n();
  const pages = p.tab === 'graphic' ? p.pageNav : undefined;
  return (
    <header
      className="tv-header"
      data-testid="header"
      onMouseDown={(event) => {
        if (event.button === 0 && event.target === event.currentTarget && isDesktop) startWindowDrag();
      }}
    >
      <button
        type="button"
        className="tv-icon-btn"
        data-testid="sidebar-button"
        title={t(p.sidebarShown ? 'frame.sidebarCollapse' : 'frame.sidebarExpand')}
        onClick={p.onToggleSidebar}
      >
        <PanelLeft size={18} />
      </button>
      <button type="button" className="tv-icon-btn" data-testid="page-back" title={t('frame.back')} disabled={pages ? !pages.canBack : p.tab === 'graphic'} onClick={pages ? pages.back : p.onBack}>
        <ChevronLeft size={18} />
      </button>
      <button type="button" className="tv-icon-btn" data-testid="page-forward" title={t('frame.forward')} disabled={pages ? !pages.canForward : p.tab === 'graphic'} onClick={pages ? pages.forward : p.onForward}>
        <ChevronRight size={18} />
      </button>
      <button type="button" className="tv-brand" data-testid="brand" onClick={p.onTitle}>
        {p.brand} <span className="tv-version">v{p.version}</span>
      </button>
      {p.isEditMode && p.onProjectInfo ? (
        <button type="button" className="tv-project-name" data-testid="project-name" title={t('projectActions.infoTooltip')} onClick={p.onProjectInfo}>
          {p.projectName}
        </button>
      ) : (
        <span className="tv-project-name" data-testid="project-name">
          {p.projectName}
        </span>
      )}
      {p.isEditMode && (
        <nav className="tv-tabs">
          {kEditTabs.map((entry) => (
            <button
              key={entry.tab}
              type="button"
              className={`tv-tab${p.tab === entry.tab ? ' active' : ''}`}
              aria-current={p.tab === entry.tab ? 'page' : undefined}
              onClick={() => p.onEditTab(entry.tab, entry.path)}
            >
              {t(entry.key)}
            </button>
          ))}
        </nav>
      )}
      {!p.isEditMode && p.pageTabs}
      <span className="tv-header-spacer" onMouseDown={(e) => e.button === 0 && isDesktop && startWindowDrag()} />
      {p.mobileServerRunning !== undefined && (
        <button
          type="button"
          className={`tv-badge tv-mobile-badge${p.mobileServerRunning ? ' on' : ''}`}
          data-testid="mobile-badge"
          onClick={() => showFeature(p.isEditMode ? 'mobileServer' : 'mobileMonitor')}
        >
          MOBILE
        </button>
      )}
      {!p.isEditMode && (
        <button
          type="button"
          className="tv-icon-btn"
          data-testid="fullscreen-button"
          title={t(p.isFullscreen ? 'frame.fullscreenExit' : 'frame.fullscreen')}
          onClick={p.onFullscreen}
        >
          {p.isFullscreen ? <Minimize size={18} /> : <Maximize size={18} />}
        </button>
      )}
    </header>
  );
}
