import { Activity, BarChart3, Box, CalendarClock, ChevronsLeft, ChevronsRight, Network, Tags, Thermometer, Zap } from 'lucide-react';
import type { ReactNode } from 'react';

import { open3dWindow } from '../../api/windows';
import { useI18n } from '../../i18n/I18nProvider';
import { isDesktop } from '../../platform/desktop';
import { DragHandle } from './DragHandle';
import { ManagerContactPanel } from './ManagerContactPanel';
import { kMonitorSidebarCollapsedWidth, monitorSidebarDrag } from './sidebarDrag';

export interface MonitorSidebarProps {
  expanded: boolean;
  width: number;
  path: string;
  bemsOn: boolean;
  psychrometricOn: boolean;
  onExpanded: (expanded: boolean) => void;
  onWidth: (width: number) => void;
  onNavigate: (path: string) => void;
  onOpenTool: (tool: 'tag' | 'comm') => void;
}

export function MonitorSidebar(p: MonitorSidebarProps) {
  const { t } = useI18n();
  const item = (path: string, label: string, icon: ReactNode, badge?: string) => {
    const active = p.path === path;
    return (
      <button
        key={path}
        type="button"
        className={`tv-side-item tv-tab${active ? ' active' : ''}`}
        aria-current={active ? 'page' : undefined}
        title={p.expanded ? undefined : label}
        onClick={() => p.onNavigate(path)}
      >
        {icon}
        {p.expanded && <span className="tv-side-label">{label}</span>}
        {p.expanded && badge && <span className="tv-side-badge">{badge}</span>}
      </button>
    );
  };
  return (
    <aside
      className="tv-sidebar tv-monitor-sidebar"
      data-testid="monitor-sidebar"
      data-expanded={p.expanded ? 'true' : 'false'}
      style={{ width: p.expanded ? p.width : kMonitorSidebarCollapsedWidth }}
    >
      <button
        type="button"
        className="tv-side-item tv-side-collapse"
        title={t(p.expanded ? 'frame.menuCollapse' : 'frame.menuExpand')}
        onClick={() => p.onExpanded(!p.expanded)}
      >
        {p.expanded ? <ChevronsLeft size={18} /> : <ChevronsRight size={18} />}
      </button>
      {item('/monitor/graphic', t('app.tab.graphic'), <Activity size={18} />)}
      {p.expanded && <div className="tv-side-heading">{t('frame.analysis')}</div>}
      {item('/monitor/trend', t('frame.tab.trendReport'), <BarChart3 size={18} />, t('frame.badge.trend'))}
      {item('/monitor/schedule', t('app.tab.schedule'), <CalendarClock size={18} />, t('frame.badge.schedule'))}
      {p.bemsOn && item('/monitor/bems', t('frame.bems'), <Zap size={18} />, t('frame.badge.bems'))}
      {p.psychrometricOn && item('/monitor/psychrometric', t('frame.psychrometric'), <Thermometer size={18} />, t('frame.badge.psychrometric'))}
      {/* The 3-D twin has a window of its own in the desktop shell only. */}
      {isDesktop && (
        <button
          type="button"
          className="tv-side-item"
          data-testid="side-twin"
          title={p.expanded ? t('frame.twinTitle') : t('frame.twin')}
          onClick={() => void open3dWindow().catch((error: unknown) => console.error('[frame] open_3d_window', error))}
        >
          <Box size={18} />
          {p.expanded && <span className="tv-side-label">{t('frame.twin')}</span>}
          {p.expanded && <span className="tv-side-badge">3D</span>}
        </button>
      )}
      {[
        { tool: 'comm' as const, label: t('frame.side.comm'), icon: <Network size={18} /> },
        { tool: 'tag' as const, label: t('frame.side.tag'), icon: <Tags size={18} /> },
      ].map(({ tool, label, icon }) => (
        <button
          key={tool}
          type="button"
          className="tv-side-item"
          data-testid={`side-${tool}`}
          title={p.expanded ? undefined : label}
          onClick={() => p.onOpenTool(tool)}
        >
          {icon}
          {p.expanded && <span className="tv-side-label">{label}</span>}
        </button>
      ))}
      <span className="tv-side-fill" />
      <ManagerContactPanel expanded={p.expanded} onExpand={() => p.onExpanded(true)} />
      <DragHandle
        onDrag={(x) => {
          const next = monitorSidebarDrag(x);
          if (next.collapsed) p.onExpanded(false);
          else {
            p.onExpanded(true);
            p.onWidth(next.width);
          }
        }}
      />
    </aside>
  );
}
